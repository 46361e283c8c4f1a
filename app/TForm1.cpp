// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm1.h"

#include "BranchWorker.h"
#include "BusyCursor.h"
#include "CatalogueJobs.h"
#include "CatalogueProvider.h"
#include "FolderListingWorker.h"
#include "HintTracker.h"
#include "Icons.h"
#include "PanePrintJob.h"
#include "SettingsStore.h"
#include "StartArguments.h"
#include "TextFormat.h"
#include "TForm2.h"
#include "TForm3.h"
#include "TForm4.h"
#include "Translations.h"
#include "WindowCatalogue.h"
#include "WindowTexts.h"

#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

// QScintilla's headers use the "signals" and "slots" keywords (see TextPane.h).
#pragma push_macro("signals")
#pragma push_macro("slots")
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#pragma pop_macro("slots")
#pragma pop_macro("signals")

namespace {

// Toolbar pictures: the upper row's buttons are 30 pixels square, the lower row's larger.
constexpr QSize upperIcon(20, 20);
constexpr QSize lowerIcon(24, 24);

// The buttons' captions and hints are set with every other text (TForm1Language.cpp).
SpeedButton* makeButton(QWidget* parent, const QRect& place, const QIcon& picture,
                        const QSize& iconSize) {
    auto* b = new SpeedButton(parent);
    b->setGeometry(place);
    b->setIcon(picture);
    b->setIconSize(iconSize);
    return b;
}

SpeedButton* makeCaptionButton(QWidget* parent, const QRect& place) {
    auto* b = new SpeedButton(parent);
    b->setGeometry(place);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QComboBox* makeEditableCombo(QWidget* parent, const QRect& place, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // Typed text stays as typed: no completion from the list.
    c->setCompleter(nullptr);
    c->addItems(items);
    c->setGeometry(place);
    return c;
}

// How long a walk may get nothing from the disk after the Info button before it counts as
// stuck in a folder that does not answer.
constexpr int kStuckWalkMs = 90;

// A platform integer: decimal digits with an optional sign, within 32 bits.
bool toInt(const QString& text, int& value) {
    long long v = 0;
    if (!listavo::ParseInteger(text.toStdString(), v) || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), translations_(std::make_unique<listavo::Translations>()) {
    setWindowIcon(Picture(QStringLiteral("listavo")));
    // The window's font, 8 points, for the fixed toolbar layout; the dialogs take it too.
    QFont uiFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    uiFont.setPointSize(8);
    setFont(uiFont);
    setAttribute(Qt::WA_WindowPropagation);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel2 = new QFrame(central);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setFixedHeight(97);
    column->addWidget(Panel2);
    buildToolbar();

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    Panel1 = new QFrame(Splitter1);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setMinimumWidth(30);
    // The folder tree fills the panel inside its one-pixel bevel.
    auto* treeLayout = new QVBoxLayout(Panel1);
    treeLayout->setContentsMargins(1, 1, 1, 1);
    treeLayout->setSpacing(0);
    // The catalogue's snapshots show in the tree beside the file system's roots: the
    // namespace reads them through the window's catalogue from the tree's first reading on.
    Catalogue = std::make_shared<WindowCatalogue>(listavo::CatalogueLocation(""));
    listavo::SetCatalogueProvider(Catalogue);
    // The folder tree: the desktop as root, folders only, labels editable (renaming).
    ShellTree1 = new TShellTree(Panel1);
    ShellTree1->BeginLoad();
    ShellTree1->SetRootUsePIDL(true);
    ShellTree1->SetRootPIDL(PIDL_DESKTOP);
    ShellTree1->SetRootDir("/");
    ShellTree1->SetShowVirtualFolders(true);
    ShellTree1->SetShowSharedOverlay(true);
    ShellTree1->SetShowLinkOverlay(true);
    ShellTree1->SetShowIcons(true);
    ShellTree1->SetOptions({TF_FOLDERS});
    ShellTree1->SetFileMask("*.*");
    ShellTree1->SetFileMaskUse(false);
    ShellTree1->SetFileSortType(so_Name);
    ShellTree1->SetFileSortOrder(so_Ascending);
    ShellTree1->UpdAuto = true;
    ShellTree1->UpdAutoThread = true;
    ShellTree1->UpdAutoRec = false;
    ShellTree1->PopupMenuMode = pmm_System;
    ShellTree1->ShowMessages = true;
    ShellTree1->SetToolTips(true);
    ShellTree1->SetIndent(19);
    ShellTree1->RightClickSelect = false;
    ShellTree1->SetReadOnly(false);
    ShellTree1->OnClick = [this](QObject* Sender) { ShellTree1Click(Sender); };
    connect(ShellTree1, &TShellTree::FolderNotAnswering, this, [this](const QString& path) {
        StatusBar1->showMessage(ShellTree1->NotAnsweringMessage(path));
    });
    treeLayout->addWidget(ShellTree1);
    ShellTree1->Loaded();
    RichEdit1 = new TextPane(Splitter1);
    // Redo on Ctrl+Shift+Z too, as most desktop programs have it beside Ctrl+Y.
    if (QsciCommand* redo = RichEdit1->standardCommands()->find(QsciCommand::Redo))
        redo->setAlternateKey((Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toCombined());
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(RichEdit1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    column->addWidget(Splitter1, 1);

    Label2 = new QLabel(QStringLiteral("0"), central);
    Label2->hide();

    setCentralWidget(central);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setMinimumHeight(23);
    setStatusBar(StatusBar1);

    buildMenu();
    RetranslateUi();
    // A menu that closes over a toolbar button leaves it drawn as if the pointer were still
    // on it (the menu took the pointer's leaving): once it has closed, the buttons the
    // pointer is not on lose the frame.
    for (QMenu* menu : MainMenu1->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToHide, this, [this] {
            QTimer::singleShot(0, this, [this] {
                for (SpeedButton* b : Panel2->findChildren<SpeedButton*>())
                    if (b->testAttribute(Qt::WA_UnderMouse) &&
                        !b->rect().contains(b->mapFromGlobal(QCursor::pos()))) {
                        b->setAttribute(Qt::WA_UnderMouse, false);
                        b->update();
                    }
            });
        });
    connectCommands();
    connectTextCommands();
    connectBranchCommands();

    // Outer size 584 x 436 at the top left of the screen: the client area under the title
    // bar and frame, with the tree pane 185 pixels wide and 270 high.
    resize(576, MainMenu1->sizeHint().height() + 97 + 270 + 23);
    Splitter1->setSizes({185, 576 - 185 - 3});
    move(0, 0);

    RichEdit1->setFocus();
    FormCreate(this);

    Form2 = new TForm2(this);
    Form3 = new TForm3(this);
    Form4 = new TForm4(Label2, this);
    Form4->ShowLanguage(menu15->Tag);
    connect(Form4, &TForm4::languageChosen, this, &TForm1::ChooseStartLanguage);
    // German as the window is built: the source texts, Qt's own in German. A first argument
    // may have chosen English meanwhile (FormCreate).
    if (!languageSwitched_)
        translations_->UseSourceGerman();
    connectCatalogueCommands();
}

TForm1::~TForm1() {
    // A walk's job makes its text's document through the pane when it ends: the worker,
    // which waits for its jobs, goes before the pane does.
    delete Branches;
    Branches = nullptr;
    delete CatalogueWork; // a search's document is made through the pane as well
    CatalogueWork = nullptr;
    // The namespace's folders made from now on show no catalogue of a window that is gone.
    if (listavo::CurrentCatalogueProvider() == Catalogue)
        listavo::SetCatalogueProvider(nullptr);
    // The language's translators go while every window is whole: Qt tells the windows.
    translations_.reset();
}

void TForm1::buildToolbar() {
    QWidget* p = Panel2;
    auto upper = [](int left, int width) { return QRect(left, 8, width, 30); };
    BSpeichern = makeButton(p, upper(4, 30), ThemeIcon("document-save", "save"), upperIcon);
    BDrucken = makeButton(p, upper(40, 29), ThemeIcon("document-print", "print"), upperIcon);
    BKopieren = makeButton(p, upper(76, 30), ThemeIcon("edit-copy", "copy"), upperIcon);
    BUndo = makeButton(p, upper(112, 30), ThemeIcon("edit-undo", "undo"), upperIcon);
    BCount = makeButton(p, upper(148, 30), Picture("count"), upperIcon);
    BSprache = makeButton(p, upper(184, 30), Picture("language"), upperIcon);
    BPfad = makeCaptionButton(p, upper(220, 30));
    BPfad->setText(QStringLiteral("/...")); // the path option's look, in every language
    BSort = makeButton(p, upper(256, 30), Picture("sort"), upperIcon);
    DB7 = makeButton(p, upper(292, 29), Picture("font"), upperIcon);
    BStempel = makeCaptionButton(p, upper(328, 77));
    BAlles = makeCaptionButton(p, upper(408, 56));
    BAlles->setFlat(false);
    BInfo = makeButton(p, upper(468, 30), ThemeIcon("help-about", "info"), upperIcon);
    BHilfe = makeButton(p, upper(504, 30), ThemeIcon("help-contents", "help"), upperIcon);
    BEnde = makeButton(p, upper(540, 30), ThemeIcon("application-exit", "exit"), upperIcon);

    // The four buttons side by side, the column width label and box to the right of them,
    // so that nothing lies over a button and each can be clicked in full; the group and
    // the two groups after it are wider or further right by the box's width.
    GroupBox1 = new QGroupBox(p);
    GroupBox1->setGeometry(8, 40, 221, 53);
    DB1 = makeButton(GroupBox1, QRect(8, 16, 36, 30), Picture("files"), lowerIcon);
    DB12 = makeButton(GroupBox1, QRect(48, 16, 36, 30), Picture("sizes"), lowerIcon);
    DB13 = makeButton(GroupBox1, QRect(88, 16, 36, 30), Picture("times"), lowerIcon);
    DB14 = makeButton(GroupBox1, QRect(128, 16, 36, 30), Picture("details"), lowerIcon);
    Label1 = new QLabel(GroupBox1);
    Label1->move(168, 12);
    ComboBox1 = makeEditableCombo(GroupBox1, QRect(168, 24, 45, 21),
                                  {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"});
    ComboBox1->setCurrentIndex(4); // "50"

    GroupBox2 = new QGroupBox(p);
    GroupBox2->setGeometry(232, 40, 169, 53);
    DB5 = makeButton(GroupBox2, QRect(8, 12, 33, 33), Picture("folders"), lowerIcon);
    DB20 = makeButton(GroupBox2, QRect(44, 12, 37, 33), Picture("summary"), lowerIcon);
    DB21 = makeButton(GroupBox2, QRect(84, 12, 37, 33), Picture("treecopy"), lowerIcon);
    B30 = makeButton(GroupBox2, QRect(124, 12, 33, 33), Picture("clipboard"), lowerIcon);
    B30->Tag = 1;

    SecretPanel1 = new QFrame(p);
    SecretPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SecretPanel1->setGeometry(412, 44, 153, 49);
    DB6a = makeButton(SecretPanel1, QRect(8, 12, 33, 30), Picture("branchdetails"), lowerIcon);
    DB6 = makeButton(SecretPanel1, QRect(48, 12, 33, 30), Picture("branch"), lowerIcon);
    ComboBox2 = makeEditableCombo(SecretPanel1, QRect(92, 16, 53, 21),
                                  {"*.*", "*.htm", "*.mp3", "*.mpg", "*.bmp", "*.jpg", "*.gif",
                                   "*.txt", "*.sys", "*.tmp", "*.zip"});
}

void TForm1::buildMenu() {
    MainMenu1 = menuBar();
    auto item = [this](QMenu* menu) {
        auto* m = new MenuItem(QString(), this);
        menu->addAction(m);
        return m;
    };

    Menu1 = MainMenu1->addMenu(QString());
    Menu2 = item(Menu1);
    ExportMenu = Menu1->addMenu(QString());
    ExportJson = item(ExportMenu);
    ExportCsv = item(ExportMenu);
    ExportHtml = item(ExportMenu);
    SaveSnapshot = item(Menu1);
    CompareSnapshot = item(Menu1);
    CompareHere = item(Menu1);
    CatalogueAdd = item(Menu1);
    CatalogueSearch = item(Menu1);
    CatalogueSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    Menu3 = item(Menu1);
    Menu4 = item(Menu1);

    Menu5 = MainMenu1->addMenu(QString());
    Menu6 = item(Menu5);
    Menu7 = item(Menu5);

    Menu8 = MainMenu1->addMenu(QString());
    menu10 = item(Menu8);
    Menu19 = item(Menu8);
    menu21 = item(Menu8);
    menu20 = item(Menu8);
    Menu9 = item(Menu8);
    menu11 = item(Menu8);
    Sortieren1 = item(Menu8);
    ReadTree = item(Menu8);
    Checksums = item(Menu8);

    menu12 = MainMenu1->addMenu(QString());
    menu15 = item(menu12);
    menu13 = item(menu12);
    menu14 = item(menu12);
    ZeitPfad = item(menu12);
    Alles = item(menu12);
    weitere1 = item(menu12);
    for (MenuItem* m : {menu14, ZeitPfad, Alles})
        m->setCheckable(true);
    menu14->setChecked(true);
    ZeitPfad->setChecked(true);

    menu16 = MainMenu1->addMenu(QString());
    menu17 = item(menu16);
    menu18 = item(menu16);

    // The keys users know from other desktop programs. The pane's editing keys (undo,
    // redo, cut, copy, paste, select all) are its own; F2 renames in the tree.
    // Named, not taken from the platform's scheme, which has no Quit key on some.
    Menu2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Menu3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Menu4->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    menu18->setShortcut(QKeySequence(Qt::Key_F1));
    ReadTree->setShortcut(QKeySequence(Qt::Key_F5));
}

void TForm1::connectCommands() {
    auto onClick = [this](SpeedButton* b, void (TForm1::*handler)(QObject*)) {
        connect(b, &QToolButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    auto onMenu = [this](MenuItem* m, void (TForm1::*handler)(QObject*)) {
        connect(m, &QAction::triggered, this, [this, m, handler] { (this->*handler)(m); });
    };
    // The option items keep their tick under ToggleOption's control: Qt ticks a checkable
    // item before it reports the click, so that tick is taken back first.
    auto onOption = [this](MenuItem* m, void (TForm1::*handler)(QObject*)) {
        connect(m, &QAction::triggered, this, [this, m, handler](bool checked) {
            m->setChecked(!checked);
            (this->*handler)(m);
        });
    };

    onClick(DB1, &TForm1::DB1Click);
    onClick(DB12, &TForm1::DB12Click);
    onClick(DB13, &TForm1::DB13Click);
    onClick(DB14, &TForm1::DB14Click);
    onMenu(menu10, &TForm1::menu10Click);
    onMenu(ExportJson, &TForm1::ExportJsonClick);
    onMenu(ExportCsv, &TForm1::ExportCsvClick);
    onMenu(ExportHtml, &TForm1::ExportHtmlClick);
    onMenu(SaveSnapshot, &TForm1::SaveSnapshotClick);
    onMenu(CompareSnapshot, &TForm1::CompareSnapshotClick);
    onMenu(CompareHere, &TForm1::CompareHereClick);
    onMenu(Checksums, &TForm1::ChecksumsClick);
    onMenu(Menu19, &TForm1::Menu19Click);
    onMenu(menu21, &TForm1::menu21Click);

    onOption(menu14, &TForm1::menu14Click);
    onOption(ZeitPfad, &TForm1::ZeitPfadClick);
    onOption(Alles, &TForm1::AllesClick);
    onClick(BPfad, &TForm1::BPfadClick);
    onClick(BStempel, &TForm1::BStempelClick);
    onClick(BAlles, &TForm1::BAllesClick);

    onMenu(weitere1, &TForm1::weitere1Click);
    onMenu(menu17, &TForm1::menu17Click);
    onClick(BInfo, &TForm1::BInfoClick);
    onMenu(Menu4, &TForm1::Menu4Click);
    onClick(BEnde, &TForm1::BEndeClick);
    onMenu(ReadTree, &TForm1::ReadTreeClick);

    connect(ComboBox1, &QComboBox::editTextChanged, this, [this] { ComboBox1Change(ComboBox1); });
}

void TForm1::FormCreate(QObject*) {
    // Dates in listings are written as dd.mm.yyyy by the listing texts themselves, and the
    // time of day follows the locale that the application object has set up.
    // The tree starts on the root folder, with the way to it open.
    ShellTree1->SetPath("/");
    Hints = new HintTracker(this);
    connect(Hints, &HintTracker::hintChanged, this, [this] { ShowAppHint(Hints); });
    IniFileName = listavo::SettingsStore::Locate();
    // A folder as the first argument opens there; any other non-empty first argument starts
    // the interface in English.
    const StartArguments start = ReadStartArguments(QCoreApplication::arguments());
    StartFolder = start.folder;
    if (start.english)
        ChooseLanguage(listavo::EnglishTag);
}

void TForm1::ShellTree1Click(QObject*) {
    // An item without a path keeps the current folder; a folder the file list rejects
    // leaves the pane as it is. The names are read on a worker; the pane is cleared when
    // they are there, unless it was changed meanwhile.
    const std::string path = ShellTree1->Path();
    // A catalogued folder becomes the current folder without a reading here: the listings
    // read it on their workers.
    std::string inside;
    std::shared_ptr<const listavo::SnapshotFolders> source;
    time_t time = 0;
    if (path.empty() && SelectedCatalogueFolder(inside, source, time)) {
        catalogueCurrent_ = CatalogueFolderState{std::move(source), std::move(inside), time};
        RichEdit1->clearText();
        return;
    }
    if (path.empty()) {
        RichEdit1->clearText();
        return;
    }
    catalogueCurrent_.reset();
    const std::string folder = listavo::FileList::CanonicalFolder(path);
    if (folder == FileListBox1.folder() && pendingFolder_.empty()) {
        RichEdit1->clearText();
        return;
    }
    pendingFolder_ = folder;
    paneChangedSinceClick_ = false;
    FolderListings->readFolder(folder);
}

void TForm1::FolderNamesRead(bool ok, const listavo::FileList& list) {
    pendingFolder_.clear();
    if (!ok)
        return;
    FileListBox1 = list;
    if (!paneChangedSinceClick_)
        RichEdit1->clearText();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (firstShowDone_)
        return;
    firstShowDone_ = true;
    // The stored settings come first, then the folder asked for, then the About box.
    LoadSettings();
    if (!StartFolder.isEmpty()) {
        // The folder's file list once the tree has got there.
        ShellTree1->SetPath(QFile::encodeName(StartFolder).toStdString(),
                            [this] { ShellTree1Click(ShellTree1); });
    }
    // After the window is on screen, so the About box stands in front of it.
    if (AboutOnFirstShow)
        QTimer::singleShot(0, this, [this] { FormShow(this); });
}

void TForm1::FormShow(QObject*) {
    Form2->exec();
}

void TForm1::ShowAppHint(QObject*) {
    StatusBar1->showMessage(Hints->hint());
}

void TForm1::ComboBox1Change(QObject*) {
    int width = 0;
    if (!toInt(ComboBox1->currentText(), width))
        ComboBox1->setEditText(QStringLiteral("50"));
}

listavo::SingleListingOptions TForm1::ListingOptions() const {
    listavo::SingleListingOptions opt;
    int width = 50;
    if (toInt(ComboBox1->currentText(), width))
        opt.width = width;
    opt.header = ZeitPfad->isChecked();
    if (catalogueCurrent_)
        opt.now = catalogueCurrent_->time; // the date the folder was as listed
    return opt;
}

bool TForm1::PageIndent(int& points) {
    if (toInt(Label2->text(), points))
        return true;
    const QString text = tr("Der Seiteneinzug „%1“ ist keine ganze Zahl.\n"
                            "Bitte unter Optionen > weitere... eine ganze Zahl eintragen. Der "
                            "Text bleibt unverändert.");
    QMessageBox::warning(this, QStringLiteral("Listavo"), text.arg(Label2->text()));
    return false;
}

// The listings of the current folder run off the window's thread (StartFolderListing): a
// folder of 200,000 files takes the better part of a second to look up.
void TForm1::DB1Click(QObject*) {
    int indent = 0;
    if (!PageIndent(indent))
        return;
    StartFolderListing(listavo::ListNames, &indent, false);
}

void TForm1::DB12Click(QObject*) {
    int indent = 0;
    if (!PageIndent(indent))
        return;
    StartFolderListing(listavo::ListNamesSizes, &indent, true);
}

void TForm1::DB13Click(QObject*) {
    int indent = 0;
    if (!PageIndent(indent))
        return;
    StartFolderListing(listavo::ListNamesSizesTimes, &indent, true);
}

void TForm1::DB14Click(QObject*) {
    // Keeps the page indent as it is.
    StartFolderListing(listavo::ListDetails, nullptr, true);
}

void TForm1::menu10Click(QObject* Sender) {
    DB1Click(Sender);
}

void TForm1::Menu19Click(QObject* Sender) {
    DB12Click(Sender);
}

void TForm1::menu21Click(QObject* Sender) {
    DB14Click(Sender);
}

void TForm1::ToggleOption(MenuItem* M, SpeedButton* B) {
    if (!M->isChecked()) {
        B->setFlat(true);
        M->setChecked(true);
        M->Tag = 1;
        if (M == menu14)
            BPfad->setText(QStringLiteral("/..."));
    }
    // A Tag of 1 (set just above, or restored with the settings) stops the flip back.
    if (M->isChecked() && M->Tag == 0) {
        M->setChecked(false);
        B->setFlat(false);
        if (M == menu14)
            BPfad->setText(QStringLiteral("..."));
    }
    M->Tag = 0;
}

void TForm1::menu14Click(QObject*) {
    ToggleOption(menu14, BPfad);
}

void TForm1::ZeitPfadClick(QObject*) {
    ToggleOption(ZeitPfad, BStempel);
}

void TForm1::AllesClick(QObject*) {
    ToggleOption(Alles, BAlles);
}

void TForm1::BPfadClick(QObject* Sender) {
    menu14Click(Sender);
}

void TForm1::BStempelClick(QObject* Sender) {
    ZeitPfadClick(Sender);
}

void TForm1::BAllesClick(QObject* Sender) {
    AllesClick(Sender);
}

void TForm1::weitere1Click(QObject*) {
    Form4->show();
    Form4->raise();
    Form4->activateWindow();
}

void TForm1::menu17Click(QObject*) {
    Form2->exec();
}

void TForm1::BInfoClick(QObject* Sender) {
    StopFlag = true;
    if (PrintJob)
        PrintJob->cancel();
    if (Exporting())
        CancelExport();
    if (Hashing())
        CancelChecksums();
    // A listing of the current folder ends at once (its worker, perhaps stuck in a mount,
    // ends alone). A walk stops entering folders and ends with what it has; one that made no
    // progress a moment later is stuck in a folder that does not answer, and ends too.
    if (folderTicket_) {
        FolderListings->cancel();
        folderTicket_ = 0;
        branchBusy_.reset();
        StatusBar1->showMessage(StatusTexts::ListingEndWord(true));
    }
    if (branchTicket_ && Branches->isRunning())
        if (const std::optional<quint64> mark = Branches->diskProgress()) {
            const quint64 ticket = branchTicket_;
            QTimer::singleShot(kStuckWalkMs, this,
                               [this, ticket, mark = *mark] { EndStuckWalk(ticket, mark); });
        }
    if (CatalogueWork->isRunning())
        CatalogueWork->cancel();
    menu17Click(Sender);
}

void TForm1::EndStuckWalk(quint64 ticket, quint64 mark) {
    if (ticket != branchTicket_ || Branches->diskProgress() != mark)
        return;
    // Nothing came from the disk since the click: its worker ends alone, nothing of it
    // reaches the pane.
    CancelRunningListing();
    StatusBar1->showMessage(StatusTexts::ListingEndWord(true));
}

void TForm1::Menu4Click(QObject*) {
    close();
}

void TForm1::BEndeClick(QObject* Sender) {
    Menu4Click(Sender);
}

void TForm1::ReadTreeClick(QObject*) {
    // Every open folder of the tree is read again; the selection stays where it is.
    ShellTree1->RefreshTree();
}
