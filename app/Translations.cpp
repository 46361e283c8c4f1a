// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

namespace listavo {

namespace {

// Qt's and QScintilla's own texts, where Debian keeps them (qt6-translations-l10n,
// libqscintilla2-qt6-l10n). English needs none: it is their own language.
void addQtTexts(std::vector<std::unique_ptr<QTranslator>>& out, const QString& code) {
    if (code == QLatin1String("en"))
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase", "qscintilla"}) {
        auto texts = std::make_unique<QTranslator>();
        if (texts->load(QString::fromLatin1(name) + QLatin1Char('_') + code, folder))
            out.push_back(std::move(texts));
    }
}

QString cataloguePath(const QString& code) {
    return QStringLiteral(":/i18n/listavo_") + code + QStringLiteral(".qm");
}

} // namespace

QString LanguageCode(int tag) {
    switch (tag) {
    case EnglishTag:
        return QStringLiteral("en");
    case FrenchTag:
        return QStringLiteral("fr");
    default:
        return QStringLiteral("de");
    }
}

std::optional<LanguageTag> LanguageFromCode(const QString& code) {
    for (const OfferedLanguage& l : OfferedLanguages())
        if (LanguageCode(l.tag) == code)
            return l.tag;
    return std::nullopt;
}

const std::vector<OfferedLanguage>& OfferedLanguages() {
    static const std::vector<OfferedLanguage> languages = {
        {GermanTag, "Deutsch"}, {EnglishTag, "English"}, {FrenchTag, "Français"}};
    return languages;
}

Translations::Translations() = default;

Translations::~Translations() {
    for (const auto& t : installed_)
        QCoreApplication::removeTranslator(t.get());
}

bool Translations::HasCatalogue(LanguageTag tag) {
    QTranslator probe;
    return probe.load(cataloguePath(LanguageCode(tag)));
}

void Translations::UseSourceGerman() {
    std::vector<std::unique_ptr<QTranslator>> next;
    addQtTexts(next, QStringLiteral("de"));
    install(std::move(next));
}

void Translations::Use(LanguageTag tag) {
    const QString code = LanguageCode(tag);
    std::vector<std::unique_ptr<QTranslator>> next;
    auto catalogue = std::make_unique<QTranslator>();
    if (catalogue->load(cataloguePath(code)))
        next.push_back(std::move(catalogue));
    else
        qWarning("the catalogue %s is not built into the program", qPrintable(code));
    addQtTexts(next, code);
    install(std::move(next));
}

void Translations::install(std::vector<std::unique_ptr<QTranslator>> next) {
    for (const auto& t : installed_)
        QCoreApplication::removeTranslator(t.get());
    installed_ = std::move(next);
    for (const auto& t : installed_)
        QCoreApplication::installTranslator(t.get());
    // Qt posts the event to the windows; they take their texts now, not a turn of the
    // event loop later, so that whoever switched reads the new texts at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace listavo
