// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's stored settings (placement and eleven properties in "listavo.ini",
// section "position").

#include "TForm1.h"

#include "HelpWindow.h"
#include "PaneJobs.h"
#include "SettingsStore.h"
#include "Translations.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>

#include <algorithm>

namespace {

using listavo::StoredSettings;
using listavo::WindowState;

// A stored position is used only where some screen shows the window's title bar, so a
// window saved on a screen that has gone since does not open out of sight.
bool ReachableOnScreen(const QRect& frame) {
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), 30));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(titleBar))
            return true;
    return false;
}

} // namespace

void TForm1::setVisible(bool visible) {
    // The placement goes on before the window system makes the window: only then is a
    // position taken as the frame's, as it was stored. Placed later, the inside of the
    // window went there and the frame above it, and the window crept up by its title bar
    // with every start.
    if (visible && !settingsLoaded_ && !pendingSettings_) {
        pendingSettings_ =
            std::make_unique<StoredSettings>(listavo::SettingsStore(IniFileName).load());
        RestorePlacement(*pendingSettings_);
    }
    QMainWindow::setVisible(visible);
}

QRect FirstStartFrame(const QRect& available) {
    // Most of the screen in the proportions of a usual window (at most 16:10), never less
    // than the window's smallest layout, never more than the screen.
    int width = std::max(576, available.width() * 7 / 10);
    int height = std::max(408, available.height() * 3 / 4);
    width = std::min({width, available.width(), height * 16 / 10});
    height = std::min(height, available.height());
    QRect frame(0, 0, width, height);
    frame.moveCenter(available.center());
    return frame;
}

int FirstStartTreeWidth(int windowWidth) {
    // Room for the names of a few levels of folders; the text keeps the larger part.
    return std::clamp(windowWidth * 3 / 10, std::min(240, windowWidth / 2), 420);
}

void TForm1::RestorePlacement(const StoredSettings& v) {
    // Without a stored placement (the first start), the window takes a comfortable part of
    // the screen it comes up on, in its middle.
    if (!v.normalGeometry) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect frame = FirstStartFrame(screen->availableGeometry());
            resize(frame.size());
            move(frame.topLeft());
        }
    }
    // The stored size, and the position where a screen shows it. A window is not restored
    // minimised: it would hide the About box that follows.
    if (v.normalGeometry) {
        resize(v.normalGeometry->size());
        if (ReachableOnScreen(*v.normalGeometry))
            move(v.normalGeometry->topLeft());
    }
    if (v.windowState == WindowState::Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::LoadSettings() {
    settingsLoaded_ = true;
    settingsSaved_ = false;
    // The placement came first, as the window was being shown.
    const StoredSettings v =
        pendingSettings_ ? *pendingSettings_ : listavo::SettingsStore(IniFileName).load();
    if (!pendingSettings_)
        RestorePlacement(v);
    pendingSettings_.reset();

    // Then the properties, in their order; an entry that did not fit is left out.
    if (v.menu14Checked)
        menu14->setChecked(*v.menu14Checked);
    if (v.zeitPfadChecked)
        ZeitPfad->setChecked(*v.zeitPfadChecked);
    if (v.allesChecked)
        Alles->setChecked(*v.allesChecked);
    if (v.bAllesFlat)
        BAlles->setFlat(*v.bAllesFlat);
    if (v.bStempelFlat)
        BStempel->setFlat(*v.bStempelFlat);
    if (v.allesTag)
        Alles->Tag = *v.allesTag;
    if (v.zeitPfadTag)
        ZeitPfad->Tag = *v.zeitPfadTag;
    if (v.menu14Tag)
        menu14->Tag = *v.menu14Tag;
    if (v.richEdit1Font) {
        QFont font;
        if (font.fromString(*v.richEdit1Font))
            RichEdit1->setPaneFont(font);
    }
    if (v.richEdit1FontColor)
        RichEdit1->setColor(QColor(*v.richEdit1FontColor));
    storedTreePath_.reset();
    if (v.shellTree1Path && !v.shellTree1Path->isEmpty() && ShellTree1) {
        storedTreePath_ = *v.shellTree1Path;
        // Where the tree stands until the folder's readings have arrived, then the folder.
        treePathAfterLoad_ = ShellTree1->Path();
        ShellTree1->SetPath(v.shellTree1Path->toStdString(),
                            [this] { treePathAfterLoad_ = ShellTree1->Path(); });
    }
    if (v.label2Caption)
        Label2->setText(*v.label2Caption);
    // The language chosen in the options, unless the command line asked for English.
    if (v.startLanguage) {
        startLanguage_ = *v.startLanguage;
        const auto tag = listavo::LanguageFromCode(startLanguage_);
        if (tag && *tag != listavo::GermanTag && !languageSwitched_)
            ChooseLanguage(*tag);
    }
    if (v.catalogueFile)
        SetCatalogueFile(*v.catalogueFile);
    // The width of the tree pane; the text pane takes the rest, and only it grows and
    // shrinks with the window.
    const int treeWidth = v.panel1Width ? *v.panel1Width : FirstStartTreeWidth(width());
    Splitter1->setSizes(
        {treeWidth, std::max(1, Splitter1->width() - treeWidth - Splitter1->handleWidth())});

    // The path button is not stored: it takes the look of its restored option, as every
    // click on the option leaves it.
    BPfad->setFlat(menu14->isChecked());
    BPfad->setText(menu14->isChecked() ? QStringLiteral("/...") : QStringLiteral("..."));
}

bool TForm1::SaveSettings(QString* error) {
    settingsSaved_ = true;
    StoredSettings v;
    const bool maximized = isMaximized();
    v.windowState = maximized       ? WindowState::Maximized
                    : isMinimized() ? WindowState::Minimized
                                    : WindowState::Normal;
    // The position of the frame, the size of the window's inside, as move and resize take
    // them; a maximised or minimised window keeps its normal place.
    const QPoint frameOffset = geometry().topLeft() - pos();
    const QRect normal = (maximized || isMinimized()) ? normalGeometry() : geometry();
    if (normal.isValid())
        v.normalGeometry = QRect(normal.topLeft() - frameOffset, normal.size());

    v.menu14Checked = menu14->isChecked();
    v.zeitPfadChecked = ZeitPfad->isChecked();
    v.allesChecked = Alles->isChecked();
    v.bAllesFlat = BAlles->flat();
    v.bStempelFlat = BStempel->flat();
    v.allesTag = Alles->Tag;
    v.zeitPfadTag = ZeitPfad->Tag;
    v.menu14Tag = menu14->Tag;
    v.richEdit1Font = RichEdit1->paneFont().toString();
    v.richEdit1FontColor = RichEdit1->color().name();
    // An item outside the file system has no path; the file keeps the last folder. So does
    // a stored folder the tree could not open (gone, on a volume not mounted now, longer
    // than the system takes) while the tree still stands where it went instead.
    if (ShellTree1) {
        // A folder the tree is still on its way to counts as where it stands.
        std::string path = ShellTree1->PendingPath();
        if (path.empty())
            path = ShellTree1->Path();
        if (storedTreePath_ && path == treePathAfterLoad_)
            v.shellTree1Path = *storedTreePath_;
        else if (!path.empty())
            v.shellTree1Path = QString::fromStdString(path);
    }
    v.label2Caption = Label2->text();
    if (!startLanguage_.isEmpty())
        v.startLanguage = startLanguage_;
    if (!catalogueFile_.isEmpty())
        v.catalogueFile = catalogueFile_;
    if (const int width = Splitter1->sizes().value(0); width > 0)
        v.panel1Width = width;
    return listavo::SettingsStore(IniFileName).save(v, error);
}

void TForm1::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (Help)
        Help->close();
    // Listings and walks end here; one stuck in a mount that does not answer ends alone.
    CancelRunningListing();
    // A save the user asked for is written before the program ends.
    if (Jobs)
        Jobs->waitForSaves();
    // Settings never read (the window was not shown) are not written over.
    if (!settingsLoaded_)
        return;
    QString error;
    if (!SaveSettings(&error))
        QMessageBox::warning(this, QStringLiteral("Listavo"), error);
}
