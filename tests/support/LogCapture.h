// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Collects what Qt's logging writes while it lives, with logging rules of its own (as
// QT_LOGGING_RULES gives them; none: the categories' defaults).

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <mutex>

class LogCapture {
public:
    explicit LogCapture(const QString& rules = QString()) {
        QLoggingCategory::setFilterRules(rules);
        std::lock_guard lock(mutex());
        lines().clear();
        previous() = qInstallMessageHandler(&LogCapture::Handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous());
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // "category: message" for every line so far whose category starts with `prefix`.
    QStringList Lines(const QString& prefix = QStringLiteral("listavo.")) const {
        std::lock_guard lock(mutex());
        QStringList out;
        for (const QString& line : lines())
            if (line.startsWith(prefix))
                out << line;
        return out;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext& context, const QString& text) {
        std::lock_guard lock(mutex());
        lines() << QString::fromLatin1(context.category ? context.category : "default") +
                       QStringLiteral(": ") + text;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static QStringList& lines() {
        static QStringList l;
        return l;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler h = nullptr;
        return h;
    }
};
