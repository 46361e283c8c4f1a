#include "HelpWindow.h"

#include "Icons.h"

#include <QAction>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowIcon(Picture(QStringLiteral("listavo")));
    resize(760, 600);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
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
    connect(ContentsAction, &QAction::triggered, this, [this] { ShowContents(english_); });
    connect(Browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(Browser->documentTitle()); });
}

QUrl HelpWindow::ContentsUrl(bool english) {
    return QUrl(english ? QStringLiteral("qrc:/listavo/help/index_en.html")
                        : QStringLiteral("qrc:/listavo/help/index.html"));
}

void HelpWindow::ShowContents(bool english) {
    english_ = english;
    BackAction->setText(english ? QStringLiteral("Back") : QStringLiteral("Zurück"));
    ForwardAction->setText(english ? QStringLiteral("Forward") : QStringLiteral("Vor"));
    ContentsAction->setText(english ? QStringLiteral("Contents") : QStringLiteral("Inhalt"));
    Browser->setSource(ContentsUrl(english));
    // The contents stand at the top of the document, also when it was open already.
    Browser->verticalScrollBar()->setValue(0);
    setWindowTitle(Browser->documentTitle());
    show();
    raise();
    activateWindow();
}

void HelpWindow::follow(const QUrl& link) {
    const QUrl target = Browser->source().resolved(link);
    if (target.scheme() == QLatin1String("qrc"))
        Browser->setSource(target);
}
