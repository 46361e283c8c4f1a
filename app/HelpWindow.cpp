// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpWindow.h"

#include "Icons.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

// Shows the HTML help in a text browser and keeps navigation within the help folder.
// ShowContents() finds the contents page for a language and loads it, or puts a message in its
// place when no help is found. The browser opens no link by itself: each click goes to follow(),
// which checks the target before loading it. Back and forward use the browser's own history, whose
// signals also enable and disable the two actions.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowIcon(Picture(QStringLiteral("listavo")));
    resize(760, 600);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The captions stay empty here; Retranslate() fills them at the end of the constructor and
    // again after each change of language.
    BackAction = bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous")), QString());
    ForwardAction = bar->addAction(QIcon::fromTheme(QStringLiteral("go-next")), QString());
    ContentsAction = bar->addAction(QIcon::fromTheme(QStringLiteral("go-home")), QString());
    BackAction->setShortcut(QKeySequence::Back);
    ForwardAction->setShortcut(QKeySequence::Forward);
    BackAction->setEnabled(false);
    ForwardAction->setEnabled(false);

    Browser = new QTextBrowser(this);
    // Links are followed here, so that nothing outside the help document is opened.
    Browser->setOpenLinks(false);
    Browser->setOpenExternalLinks(false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(Browser, 1);

    connect(Browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    connect(Browser, &QTextBrowser::backwardAvailable, BackAction, &QAction::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardAction, &QAction::setEnabled);
    connect(BackAction, &QAction::triggered, Browser, &QTextBrowser::backward);
    connect(ForwardAction, &QAction::triggered, Browser, &QTextBrowser::forward);
    // Reads language_ when triggered, so it opens the contents in the language last passed to
    // ShowContents().
    connect(ContentsAction, &QAction::triggered, this, [this] { ShowContents(language_); });
    connect(Browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(Browser->documentTitle()); });
    Retranslate();
}

void HelpWindow::Retranslate() {
    BackAction->setText(tr("Zurück"));
    ForwardAction->setText(tr("Vor"));
    ContentsAction->setText(tr("Inhalt"));
}

// Renews only the captions of the actions; the page on show stays in its language until
// ShowContents() is called again.
void HelpWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

namespace {

// The German contents page serves as the mark of a help folder, whichever language is wanted.
bool holdsHelp(const QString& folder) {
    return QFileInfo(QDir(folder).filePath(QStringLiteral("index.html"))).isFile();
}

} // namespace

// The installed folder comes first, so the source tree's copy is used only when the installation
// holds no help.
QString HelpWindow::HelpFolder(const QString& executableFolder) {
    const QString installed =
        QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral(LISTAVO_HELP_FROM_BINDIR)));
    if (holdsHelp(installed))
        return installed;
#ifdef LISTAVO_SOURCE_HELP_DIR
    if (holdsHelp(QStringLiteral(LISTAVO_SOURCE_HELP_DIR)))
        return QStringLiteral(LISTAVO_SOURCE_HELP_DIR);
#endif
    return QString();
}

QString HelpWindow::HelpFolder() {
    return HelpFolder(QCoreApplication::applicationDirPath());
}

QUrl HelpWindow::ContentsUrl(const QString& language) {
    const QString folder = HelpFolder();
    if (folder.isEmpty())
        return QUrl();
    // German has the name without a suffix; any other code becomes part of it, as "fr" gives
    // index_fr.html.
    const QString page = language == QLatin1String("de")
                             ? QStringLiteral("index.html")
                             : QStringLiteral("index_") + language + QStringLiteral(".html");
    return QUrl::fromLocalFile(QDir(folder).filePath(page));
}

void HelpWindow::ShowContents(const QString& language) {
    // Kept for the contents action, which shows this language again.
    language_ = language;
    const QUrl contents = ContentsUrl(language);
    if (contents.isEmpty()) {
        // Said in the window itself, where the user looks for the help.
        Browser->setHtml(tr("<html><head><title>Listavo – Hilfe</title></head><body>"
                            "<h1>Listavo – Hilfe</h1><p>Die Hilfeseiten wurden nicht gefunden. "
                            "Sie gehören in den Ordner <code>%1</code>; eine neue Installation "
                            "von Listavo legt sie dorthin.</p></body></html>")
                             .arg(expectedFolder().toHtmlEscaped()));
    } else {
        Browser->setSource(contents);
    }
    // The contents stand at the top of the document, also when it was open already.
    Browser->verticalScrollBar()->setValue(0);
    // Set here as well because the message page is loaded with setHtml(), which does not announce
    // a new source.
    setWindowTitle(Browser->documentTitle());
    show();
    raise();
    activateWindow();
}

void HelpWindow::follow(const QUrl& link) {
    // Links in the pages may be relative: in index_en.html, "#top" becomes the full address of
    // index_en.html with that anchor. The file check below ignores the anchor, while setSource()
    // receives it and scrolls there.
    const QUrl target = Browser->source().resolved(link);
    // Only pages of the help's own folder: no other file and nothing from the network.
    const QString folder = HelpFolder();
    if (folder.isEmpty() || !target.isLocalFile())
        return;
    const QFileInfo page(target.toLocalFile());
    // Canonical paths resolve symbolic links and "..", so neither leads out of the folder. The
    // page's direct parent must be the help folder itself, which means that pages in subfolders
    // are refused too.
    if (page.isFile() && page.canonicalPath() == QFileInfo(folder).canonicalFilePath())
        Browser->setSource(target);
}

// The same path that HelpFolder() tries first, but returned without checking that it exists.
QString HelpWindow::expectedFolder() {
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral(LISTAVO_HELP_FROM_BINDIR)));
}
