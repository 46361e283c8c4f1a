// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

class QAction;
class QTextBrowser;

// The help: the program's HTML help document, in German, English or French, in a window of its own
// with back, forward and contents. The document is read from the folder where it was
// installed; the window follows only links inside it and never goes to the network.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the help in the language of the interface ("de", "en", "fr") at its contents
    // page, and brings the window to the front.
    void ShowContents(const QString& language);

    // Where the contents page of each language lies: index.html (German), index_en.html,
    // index_fr.html; empty when the help is not found.
    static QUrl ContentsUrl(const QString& language);

    // The folder of the help document: installed with the program's data, found from the
    // executable's folder (so an installation can be moved as a whole); for a program built
    // from a clone and not installed, the source tree's. Empty when neither holds it.
    static QString HelpFolder();
    static QString HelpFolder(const QString& executableFolder);

    QTextBrowser* Browser = nullptr;
    QAction* BackAction = nullptr;
    QAction* ForwardAction = nullptr;
    QAction* ContentsAction = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void follow(const QUrl& link);
    // Where an installation puts the help, for the message when it is missing.
    static QString expectedFolder();

    QString language_ = QStringLiteral("de");
};
