// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's stored settings (placement and eleven properties in "listavo.ini",
// section "position") and the switch of its interface language.

#include "TForm1.h"

#include "GermanTexts.h"
#include "HelpWindow.h"
#include "LanguageTable.h"
#include "PaneJobs.h"
#include "SettingsStore.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QTranslator>

#include <algorithm>

namespace {

using listavo::StoredSettings;
using listavo::TextProperty;
using listavo::WindowState;

// The controls that the language table names, by their names.
QHash<QString, QObject*> LanguageControls(const TForm1& w) {
    return {
        {QStringLiteral("Menu1"), w.Menu1},
        {QStringLiteral("Menu2"), w.Menu2},
        {QStringLiteral("Menu3"), w.Menu3},
        {QStringLiteral("Menu4"), w.Menu4},
        {QStringLiteral("Menu5"), w.Menu5},
        {QStringLiteral("Menu6"), w.Menu6},
        {QStringLiteral("Menu7"), w.Menu7},
        {QStringLiteral("Menu8"), w.Menu8},
        {QStringLiteral("Menu9"), w.Menu9},
        {QStringLiteral("menu10"), w.menu10},
        {QStringLiteral("menu11"), w.menu11},
        {QStringLiteral("menu12"), w.menu12},
        {QStringLiteral("menu13"), w.menu13},
        {QStringLiteral("menu14"), w.menu14},
        {QStringLiteral("menu15"), w.menu15},
        {QStringLiteral("menu16"), w.menu16},
        {QStringLiteral("menu17"), w.menu17},
        {QStringLiteral("menu18"), w.menu18},
        {QStringLiteral("Menu19"), w.Menu19},
        {QStringLiteral("menu20"), w.menu20},
        {QStringLiteral("Sortieren1"), w.Sortieren1},
        {QStringLiteral("ZeitPfad"), w.ZeitPfad},
        {QStringLiteral("Alles"), w.Alles},
        {QStringLiteral("BSpeichern"), w.BSpeichern},
        {QStringLiteral("BDrucken"), w.BDrucken},
        {QStringLiteral("BKopieren"), w.BKopieren},
        {QStringLiteral("BUndo"), w.BUndo},
        {QStringLiteral("BCount"), w.BCount},
        {QStringLiteral("BSprache"), w.BSprache},
        {QStringLiteral("BPfad"), w.BPfad},
        {QStringLiteral("BSort"), w.BSort},
        {QStringLiteral("BStempel"), w.BStempel},
        {QStringLiteral("BAlles"), w.BAlles},
        {QStringLiteral("BInfo"), w.BInfo},
        {QStringLiteral("BHilfe"), w.BHilfe},
        {QStringLiteral("BEnde"), w.BEnde},
        {QStringLiteral("DB1"), w.DB1},
        {QStringLiteral("DB12"), w.DB12},
        {QStringLiteral("DB13"), w.DB13},
        {QStringLiteral("DB14"), w.DB14},
        {QStringLiteral("DB5"), w.DB5},
        {QStringLiteral("DB6"), w.DB6},
        {QStringLiteral("DB6a"), w.DB6a},
        {QStringLiteral("DB7"), w.DB7},
        {QStringLiteral("DB20"), w.DB20},
        {QStringLiteral("DB21"), w.DB21},
        {QStringLiteral("B30"), w.B30},
        {QStringLiteral("Label1"), w.Label1},
        {QStringLiteral("GroupBox1"), w.GroupBox1},
        {QStringLiteral("menu21"), w.menu21},
        {QStringLiteral("ExportMenu"), w.ExportMenu},
        {QStringLiteral("SaveSnapshot"), w.SaveSnapshot},
        {QStringLiteral("CompareSnapshot"), w.CompareSnapshot},
        {QStringLiteral("ExportHtml"), w.ExportHtml},
        {QStringLiteral("ReadTree"), w.ReadTree},
        {QStringLiteral("CompareHere"), w.CompareHere},
        {QStringLiteral("Checksums"), w.Checksums},
        {QStringLiteral("ExportJson"), w.ExportJson},
        {QStringLiteral("ExportCsv"), w.ExportCsv},
        {QStringLiteral("CatalogueAdd"), w.CatalogueAdd},
        {QStringLiteral("CatalogueSearch"), w.CatalogueSearch},
    };
}

// A row's text as the control shows it now. A hint is the status tip.
QString RowText(QObject* control, TextProperty property) {
    if (property == TextProperty::Hint) {
        if (auto* widget = qobject_cast<QWidget*>(control))
            return widget->statusTip();
        if (auto* action = qobject_cast<QAction*>(control))
            return action->statusTip();
        return {};
    }
    if (auto* menu = qobject_cast<QMenu*>(control))
        return menu->title();
    if (auto* action = qobject_cast<QAction*>(control))
        return action->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* box = qobject_cast<QGroupBox*>(control))
        return box->title();
    return {};
}

void SetRowText(QObject* control, TextProperty property, const QString& text) {
    if (property == TextProperty::Hint) {
        if (auto* widget = qobject_cast<QWidget*>(control))
            widget->setStatusTip(text);
        else if (auto* action = qobject_cast<QAction*>(control))
            action->setStatusTip(text);
        return;
    }
    if (auto* menu = qobject_cast<QMenu*>(control)) {
        menu->setTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(control)) {
        action->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
        label->adjustSize();
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        box->setTitle(text);
    }
}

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

void TForm1::menu15Click(QObject*) {
    const auto rows = listavo::LanguageRows();
    const QHash<QString, QObject*> controls = LanguageControls(*this);
    QStringList current;
    for (const auto& row : rows)
        current << RowText(controls.value(QString::fromLatin1(row.control)), row.property);
    const listavo::LanguageSwitch next = listavo::SwitchLanguage(menu15->Tag, current);
    for (size_t i = 0; i < rows.size(); ++i)
        SetRowText(controls.value(QString::fromLatin1(rows[i].control)), rows[i].property,
                   next.texts.at(static_cast<int>(i)));
    menu15->Tag = next.tag;
    FollowLanguage();
}

void TForm1::SetStartupMenuTips() {
    // The menu items' status tips are the table's; the buttons are built with theirs.
    const auto rows = listavo::LanguageRows();
    const QHash<QString, QObject*> controls = LanguageControls(*this);
    for (size_t i = 0; i < rows.size(); ++i) {
        QObject* control = controls.value(QString::fromLatin1(rows[i].control));
        if (rows[i].property == TextProperty::Hint && qobject_cast<QAction*>(control))
            SetRowText(control, TextProperty::Hint, listavo::StartupText(int(i)));
    }
}

void TForm1::FollowLanguage() {
    const bool german = menu15->Tag != listavo::EnglishTag;
    // Qt then tells every window, which takes its texts anew.
    if (german && !germanInstalled_)
        germanInstalled_ = QCoreApplication::installTranslator(germanTexts_.get());
    else if (!german && germanInstalled_)
        germanInstalled_ = !QCoreApplication::removeTranslator(germanTexts_.get());
    FollowLanguageInQt(german);
    weitere1->setText(german ? QStringLiteral("weitere...") : QStringLiteral("more..."));
    weitere1->setStatusTip(german ? QStringLiteral("Weitere Einstellungen: der Seiteneinzug")
                                  : QStringLiteral("More settings: the page indent"));
}

void TForm1::FollowLanguageInQt(bool german) {
    // Loaded once, from where Qt keeps its translations (Debian: qt6-translations-l10n;
    // the pane's menu from QScintilla's). English needs none: it is Qt's own language.
    if (german && qtGermanTexts_.empty()) {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const char* name : {"qtbase_de", "qscintilla_de"}) {
            auto texts = std::make_unique<QTranslator>();
            if (texts->load(QString::fromLatin1(name), folder))
                qtGermanTexts_.push_back(std::move(texts));
        }
    }
    if (german == qtGermanInstalled_)
        return;
    for (const auto& texts : qtGermanTexts_) {
        if (german)
            QCoreApplication::installTranslator(texts.get());
        else
            QCoreApplication::removeTranslator(texts.get());
    }
    qtGermanInstalled_ = german;
}

void TForm1::BSpracheClick(QObject* Sender) {
    menu15Click(Sender);
}

QString TForm1::ConfirmationQuestion() const {
    if (listavo::AsksInGerman(BStempel->text()))
        return QStringLiteral("Diese Aktion kann etwas dauern !\nWirklich ausführen ?");
    return QStringLiteral("Maybe you have a long waiting with this action !\nReally do it ??");
}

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
