#pragma once

#include <QUrl>
#include <QWidget>

class QAction;
class QTextBrowser;

// The help: the program's HTML help document, German or English, in a window of its own
// with back, forward and contents. The document is built into the program; the window
// follows only links inside it and never goes to the network.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the help in the language of the interface at its contents page, and brings the
    // window to the front.
    void ShowContents(bool english);

    // Where the contents page of each language lies.
    static QUrl ContentsUrl(bool english);

    QTextBrowser* Browser = nullptr;
    QAction* BackAction = nullptr;
    QAction* ForwardAction = nullptr;
    QAction* ContentsAction = nullptr;

private:
    void follow(const QUrl& link);

    bool english_ = false;
};
