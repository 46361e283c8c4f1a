// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BranchWalk.h"
#include "Controls.h"
#include "FileList.h"
#include "SingleListings.h"
#include "SortedLineStore.h"
#include "TextPane.h"
#include "TShellTree.h"

#include <QMainWindow>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BusyCursor;
class CatalogueJobs;
struct CatalogueJobResult;
class FolderListingWorker;
class WindowCatalogue;
class HelpWindow;
class HintTracker;
class PaneDocument;
class PaneJobs;
class PanePrintJob;
class QFileDialog;
class QFontDialog;
class QPrintDialog;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class TForm2;
class TForm3;
class TForm4;
class QTimer;
class QToolButton;

namespace listavo {
class BranchWorker;
struct CompareSides;
struct CompareWords;
class SnapshotFolders;
class Translations;
struct StoredSettings;
struct BranchResult;
enum class BranchCommand;
enum class ExportFormat;
} // namespace listavo

// The main window: folder tree on the left, text pane on the right, the two-row toolbar
// above, the status bar below. Commands whose menu item and button do the same thing share
// one handler; the other only forwards to it. Handlers take the control that started them.
//
// State that several commands share lives in the controls: the tick marks and Tags of the
// option items, the caption of the hidden Label2 (page indent), the text of ComboBox1
// (column width).
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls, in the order of the window.
    QFrame* Panel2 = nullptr;
    SpeedButton* BSpeichern = nullptr;
    SpeedButton* BDrucken = nullptr;
    SpeedButton* BKopieren = nullptr;
    SpeedButton* BUndo = nullptr;
    SpeedButton* BCount = nullptr;
    SpeedButton* BSprache = nullptr;
    SpeedButton* BPfad = nullptr;
    SpeedButton* BSort = nullptr;
    SpeedButton* DB7 = nullptr;
    SpeedButton* BStempel = nullptr;
    SpeedButton* BAlles = nullptr;
    SpeedButton* BInfo = nullptr;
    SpeedButton* BHilfe = nullptr;
    SpeedButton* BEnde = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    SpeedButton* DB1 = nullptr;
    SpeedButton* DB12 = nullptr;
    SpeedButton* DB13 = nullptr;
    SpeedButton* DB14 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;

    QGroupBox* GroupBox2 = nullptr;
    SpeedButton* DB5 = nullptr;
    SpeedButton* DB20 = nullptr;
    SpeedButton* DB21 = nullptr;
    SpeedButton* B30 = nullptr;

    QFrame* SecretPanel1 = nullptr;
    SpeedButton* DB6a = nullptr;
    SpeedButton* DB6 = nullptr;
    QComboBox* ComboBox2 = nullptr;

    QSplitter* Splitter1 = nullptr;
    QFrame* Panel1 = nullptr; // holds the folder tree
    TShellTree* ShellTree1 = nullptr;
    TextPane* RichEdit1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Hidden state holders.
    listavo::FileList FileListBox1; // the current folder of the single-folder listings
    SortedLineStore ListBox1;       // sorting store of the sorted listings
    QLabel* Label2 = nullptr;       // the page indent in points, as text

    // Main menu.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Menu1 = nullptr; // Datei
    MenuItem* Menu2 = nullptr;
    QMenu* ExportMenu = nullptr; // Exportieren: the selected branch for other programs
    MenuItem* ExportJson = nullptr;
    MenuItem* ExportCsv = nullptr;
    MenuItem* ExportHtml = nullptr;      // a web page to browse the branch in
    MenuItem* SaveSnapshot = nullptr;    // the branch as JSON: what a compare reads
    MenuItem* CompareSnapshot = nullptr; // such a file against its own folder now
    MenuItem* CompareHere = nullptr;     // such a file against the folder selected in the tree
    MenuItem* CatalogueAdd = nullptr;    // the selected folder into the catalogue
    MenuItem* CatalogueSearch = nullptr; // Ctrl+F: names in the catalogue, hits into the pane
    MenuItem* Menu3 = nullptr;
    MenuItem* Menu4 = nullptr;
    QMenu* Menu5 = nullptr; // Bearbeiten
    MenuItem* Menu6 = nullptr;
    MenuItem* Menu7 = nullptr;
    QMenu* Menu8 = nullptr; // Aktion
    MenuItem* menu10 = nullptr;
    MenuItem* Menu19 = nullptr;
    MenuItem* menu21 = nullptr; // the listing of DB14
    MenuItem* menu20 = nullptr;
    MenuItem* Menu9 = nullptr;
    MenuItem* menu11 = nullptr;
    MenuItem* Sortieren1 = nullptr;
    MenuItem* ReadTree = nullptr;  // F5: the tree's open folders read again
    MenuItem* Checksums = nullptr; // the checksum listing of the selected branch
    QMenu* menu12 = nullptr;       // Optionen
    MenuItem* menu15 = nullptr;
    MenuItem* menu13 = nullptr;
    MenuItem* menu14 = nullptr;
    MenuItem* ZeitPfad = nullptr;
    MenuItem* Alles = nullptr;
    MenuItem* weitere1 = nullptr;
    QMenu* menu16 = nullptr; // Hilfe
    MenuItem* menu17 = nullptr;
    MenuItem* menu18 = nullptr;

    // The other windows, created after this one and kept for the program's life.
    TForm2* Form2 = nullptr; // About box
    TForm3* Form3 = nullptr; // confirmation
    TForm4* Form4 = nullptr; // options

    // Raised by BInfo: the recursive name listing enters no further subfolders. The one
    // program-wide flag, which the listing worker's name walk reads.
    std::atomic<bool>& StopFlag = listavo::StopFlag;
    // Runs the branch listings off the window's thread, one at a time.
    listavo::BranchWorker* Branches = nullptr;
    // Runs the listings of the current folder (DB1Click to DB14Click, B30Click) off it.
    FolderListingWorker* FolderListings = nullptr;
    // The settings file (see SettingsStore::Locate).
    QString IniFileName;
    // The About box comes up when the window is first shown (tests switch it off).
    bool AboutOnFirstShow = true;
    // A folder passed as the first argument: selected in the tree and made the current
    // folder when the window is first shown, after the stored folder was restored.
    QString StartFolder;

    // Listings of the current folder.
    void DB1Click(QObject* Sender = nullptr);
    void DB12Click(QObject* Sender = nullptr);
    void DB13Click(QObject* Sender = nullptr);
    void DB14Click(QObject* Sender = nullptr);
    void menu10Click(QObject* Sender = nullptr);
    void Menu19Click(QObject* Sender = nullptr);
    void menu21Click(QObject* Sender = nullptr);

    // Listings of the selected branch, the folder summary, the tree's captions and the
    // column copy (TForm1Branch.cpp). The walks run on Branches; the window stays usable.
    void DB5Click(QObject* Sender = nullptr);
    void menu20Click(QObject* Sender = nullptr);
    void Menu9Click(QObject* Sender = nullptr);
    void DB6Click(QObject* Sender = nullptr);
    void DB6aClick(QObject* Sender = nullptr);
    void DB20Click(QObject* Sender = nullptr);
    void DB21Click(QObject* Sender = nullptr);
    void B30Click(QObject* Sender = nullptr);
    // The folders the last branch listing could not read, and the status-bar button that
    // counts them and lists them in a dialog (hidden while there are none).
    std::vector<listavo::UnreadableFolder> UnreadFolders;
    quint64 LeftOutFolders = 0; // and the folders it did not enter: the Info button stopped it

    // Exports of the selected branch to a file (TForm1Export.cpp): a save dialog, then the
    // walk on Branches like a listing, with progress in the status bar; the Info button or
    // any listing cancels it, and a cancelled export leaves no file. The pane stays as it is.
    void ExportJsonClick(QObject* Sender = nullptr);
    void ExportCsvClick(QObject* Sender = nullptr);
    void ExportHtmlClick(QObject* Sender = nullptr);
    // A snapshot is the JSON export; the compare walks the selected branch on Branches like
    // a listing and puts what changed since the snapshot into the pane.
    void SaveSnapshotClick(QObject* Sender = nullptr);
    void CompareSnapshotClick(QObject* Sender = nullptr);
    void CompareHereClick(QObject* Sender = nullptr);
    bool Exporting() const { return exportTicket_ != 0; }
    void CancelExport();
    // The checksum listing of the selected branch (TForm1Checksums.cpp): sha256sum's lines
    // into the pane, read on Branches with progress in bytes, rate and time left; the Info
    // button or any listing cancels it.
    void ChecksumsClick(QObject* Sender = nullptr);
    bool Hashing() const { return hashTicket_ != 0 && hashTicket_ == branchTicket_; }
    void CancelChecksums();
    QToolButton* BUnread = nullptr;
    void BUnreadClick(QObject* Sender = nullptr);

    // The catalogue (TForm1Catalogue.cpp): its snapshots under "Katalog" in the tree, browsed
    // and listed like folders of the disk; adding a folder, searching and removing run on
    // CatalogueWork, with progress in the status bar; the Info button cancels an add or a
    // search, which leaves the catalogue as it was.
    std::shared_ptr<WindowCatalogue> Catalogue;
    CatalogueJobs* CatalogueWork = nullptr;
    void CatalogueAddClick(QObject* Sender = nullptr);
    void CatalogueSearchClick(QObject* Sender = nullptr);
    // Asks the snapshot's name, then adds `folder` (also the tree's item menu).
    void AddToCatalogue(const std::string& folder);
    // Asks, then removes the snapshot (the item menu of a snapshot in the tree).
    void RemoveFromCatalogue(int64_t snapshot, const QString& caption);
    // The catalogue file the options set ("" for the default, CatalogueLocation).
    void SetCatalogueFile(const QString& file);
    QString CatalogueFile() const { return catalogueFile_; }

    // The three options.
    void menu14Click(QObject* Sender = nullptr);
    void ZeitPfadClick(QObject* Sender = nullptr);
    void AllesClick(QObject* Sender = nullptr);
    void BPfadClick(QObject* Sender = nullptr);
    void BStempelClick(QObject* Sender = nullptr);
    void BAllesClick(QObject* Sender = nullptr);
    void ToggleOption(MenuItem* M, SpeedButton* B);

    // Dialogs and the end.
    void weitere1Click(QObject* Sender = nullptr);
    void menu17Click(QObject* Sender = nullptr);
    void BInfoClick(QObject* Sender = nullptr);
    void Menu4Click(QObject* Sender = nullptr);
    void BEndeClick(QObject* Sender = nullptr);
    void ReadTreeClick(QObject* Sender = nullptr);

    // Text commands (TForm1Text.cpp): save, print, copy, undo, count, font, help, sort.
    // Saving and sorting run on worker threads (Jobs); the window stays usable.
    void Menu2Click(QObject* Sender = nullptr);
    void BSpeichernClick(QObject* Sender = nullptr);
    void Menu3Click(QObject* Sender = nullptr);
    void BDruckenClick(QObject* Sender = nullptr);
    void Menu6Click(QObject* Sender = nullptr);
    void BKopierenClick(QObject* Sender = nullptr);
    void Menu7Click(QObject* Sender = nullptr);
    void BUndoClick(QObject* Sender = nullptr);
    void menu11Click(QObject* Sender = nullptr);
    void BCountClick(QObject* Sender = nullptr);
    void menu13Click(QObject* Sender = nullptr);
    void DB7Click(QObject* Sender = nullptr);
    void menu18Click(QObject* Sender = nullptr);
    void BHilfeClick(QObject* Sender = nullptr);
    void BSortClick(QObject* Sender = nullptr);
    void Sortieren1Click(QObject* Sender = nullptr);
    QFileDialog* SaveDialog1 = nullptr; // while the save dialog is open (made for each save)
    QFontDialog* FontDialog1 = nullptr;
    QFont FontDialog1Font;                // the font last confirmed in FontDialog1
    QPrintDialog* PrintDialog1 = nullptr; // made with the printer, on first use
    PanePrinter& Printer();               // the printer of PrintDialog1, made on first use
    // The print running on its worker, if any; the Info button or Esc cancels it.
    PanePrintJob* PrintJob = nullptr;
    HelpWindow* Help = nullptr; // made on first use
    PaneJobs* Jobs = nullptr;

    // The language (TForm1Language.cpp): menu15 and BSprache switch German <-> English
    // (from French to German); the options choose any (listavo::LanguageTag). Every window
    // takes the new language before the call returns.
    void menu15Click(QObject* Sender = nullptr);
    void BSpracheClick(QObject* Sender = nullptr);
    void ChooseLanguage(int tag);
    // The options' choice: the language now and at the next starts (stored).
    void ChooseStartLanguage(int tag);
    // The question the recursive listings ask before they start.
    QString ConfirmationQuestion() const;
    // Settings (TForm1Settings.cpp).
    // Placement and the stored properties from / to IniFileName. Saving answers false
    // with the reason in *error when the file cannot be written.
    void LoadSettings();
    bool SaveSettings(QString* error = nullptr);
    void setVisible(bool visible) override;

    // Window events.
    void ComboBox1Change(QObject* Sender = nullptr);
    void ShowAppHint(QObject* Sender = nullptr);
    void FormCreate(QObject* Sender = nullptr);
    void FormShow(QObject* Sender = nullptr);
    // A mouse click in the folder tree: the clicked folder becomes the current folder once
    // its names are read (on a worker: it may be a mount that does not answer); the
    // listings started meanwhile list it.
    void ShellTree1Click(QObject* Sender = nullptr);
    // The folder a click made current whose names are still being read ("" when none).
    const std::string& PendingFolder() const { return pendingFolder_; }

    // The hint shown in the status bar.
    HintTracker* Hints = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void buildMenu();
    void connectCommands();
    // Text commands, settings and language (TForm1Text.cpp, TForm1Settings.cpp).
    void connectTextCommands();
    void SaveFinished(const QString& fileName, const QString& error);
    QString lastSaved_; // the file saved last: the save dialog opens on it
    void PrintFinished(bool printed, bool cancelled);
    void CountFinished(long long count);
    void SortFinished(bool applied, qint64 lines);
    // A long job's state at the status bar's right end, where the hints do not reach it;
    // an empty text hides it. A notice goes again after a while unless replaced.
    void ShowJobStatus(const QString& text, bool notice = false);
    QLabel* jobStatus_ = nullptr;
    std::unique_ptr<PanePrinter> printer_;
    std::unique_ptr<BusyCursor> printBusy_; // shown while PrintJob runs
    // Every text of the window in the language installed now.
    void RetranslateUi();
    std::unique_ptr<listavo::Translations> translations_;
    // The language was switched since the window was built: BPfad and BAlles, built without
    // hints, have theirs.
    bool languageSwitched_ = false;
    // The language the window starts in, as stored ("de", "en", "fr"); empty: German.
    QString startLanguage_;
    bool settingsLoaded_ = false; // read at the first show; nothing is saved before
    bool settingsSaved_ = false;  // written since they were read
    // The settings read as the window is first shown; the placement is applied at once,
    // the properties when the window is on screen (LoadSettings).
    std::unique_ptr<listavo::StoredSettings> pendingSettings_;
    void RestorePlacement(const listavo::StoredSettings& v);
    // The tree's folder as the file held it, and where the tree stood after going there.
    std::optional<QString> storedTreePath_;
    std::string treePathAfterLoad_;

    // The options of a single-folder listing as the window holds them now.
    listavo::SingleListingOptions ListingOptions() const;
    // The page indent of Label2. A text that is not a whole number is reported in a message
    // box: false, and the caller leaves the pane as it is.
    bool PageIndent(int& points);

    bool firstShowDone_ = false;

    // Branch listings (TForm1Branch.cpp).
    void connectBranchCommands();
    void connectCatalogueCommands();
    void CatalogueJobFinished(const CatalogueJobResult& result);
    void RefreshCatalogueNode();
    // The catalogue folder selected in the tree: its path as on the disk it was taken of,
    // with the source the walks read it from and the snapshot's time. False for any other item.
    bool SelectedCatalogueFolder(std::string& root,
                                 std::shared_ptr<const listavo::SnapshotFolders>& source,
                                 time_t& time);
    struct CatalogueFolderState {
        std::shared_ptr<const listavo::SnapshotFolders> source;
        std::string folder; // as on the disk
        time_t time = 0;    // the snapshot's: the header's date
    };
    std::optional<CatalogueFolderState> catalogueCurrent_; // the current folder, when catalogued
    time_t branchTime_ = 0; // the date line of the branch listing about to start (0: now)
    QString catalogueFile_;
    std::shared_ptr<PaneDocument> searchDocument_;
    QString searchPattern_;
    // The selected branch, or false (and a word in the status bar) when the selected item
    // has no folder of the file system.
    bool SelectedBranch(std::string& root);
    // Asks whether a long listing shall run (Form3): true when the user chose OK.
    bool ConfirmLongListing();
    // The first steps of the two long listings: branch, page indent, confirmation.
    bool BeginLongListing(std::string& root);
    void StartBranchListing(listavo::BranchCommand command, const std::string& root, bool busy,
                            bool header);
    // Stops whatever listing or tree expansion runs; nothing of it reaches the pane.
    void CancelRunningListing();
    // A listing of the current folder: the pane is cleared, the indent (when given) and the
    // fixed-pitch font (when asked for) set, and the lines follow when they are ready.
    using FolderListingFunction = std::vector<std::string> (*)(
        const listavo::FileList&, const listavo::SingleListingOptions&);
    void StartFolderListing(FolderListingFunction listing, const int* indent, bool fixedFont);
    // `listing` as it runs on the current folder: on the disk's, or on the catalogued one,
    // which its worker then reads (TForm1Catalogue.cpp).
    std::function<std::vector<std::string>(const listavo::FileList&, listavo::LookupFailures&)>
    OnCurrentFolder(
        std::function<std::vector<std::string>(const listavo::FileList&, listavo::LookupFailures&)>
            listing) const;
    void FolderListingFinished(quint64 ticket, const QByteArray& text, quint64 failedFiles,
                               int failure);
    void BranchProgress(quint64 ticket, quint64 folders, quint64 files, const QString& folder);
    void BranchFinished(const listavo::BranchResult& result);
    // Keeps the folders a walk could not read for BUnread, shows the button when there are
    // any, and returns the words for the status bar (empty when there are none).
    QString KeepUnreadFolders(const listavo::BranchResult& result);
    // A warning box with `message`, shown once the running signal has returned.
    void WarnLater(const QString& message);
    void StartExport(listavo::ExportFormat format);
    void ExportProgress(quint64 folders, quint64 files, const QString& folder);
    void ExportFinished(const listavo::BranchResult& result);
    void CompareFinished(const listavo::BranchResult& result,
                         const std::shared_ptr<PaneDocument>& document);
    // The snapshot file the user picks, or "" when none.
    QString AskForSnapshot();
    // Compares `snapshot` with `folder` (empty: the folder it was taken of) into the pane.
    void StartCompare(const QString& snapshot, const std::string& folder);
    QString compareSnapshot_; // the snapshot of the compare running or shown
    void ChecksumsProgress(quint64 ticket, quint64 bytesDone, quint64 bytesTotal, quint64 filesDone,
                           quint64 filesTotal);
    void ChecksumsFinished(const listavo::BranchResult& result,
                           const std::shared_ptr<PaneDocument>& document);
    quint64 hashTicket_ = 0;     // the checksum listing running, if any
    qint64 hashStarted_ = 0;     // when it began to read (ms since the epoch), 0 before
    quint64 hashStartBytes_ = 0; // bytes read then
    quint64 exportTicket_ = 0;   // the export running, if any
    QString exportFile_;         // where it goes
    std::string exportRoot_;     // and the branch it walks
    QString lastExported_;       // the file exported last: the dialog opens in its folder
    void ExpandTreeStep();
    void WriteTreeCaptions();

    quint64 branchTicket_ = 0;                     // the listing whose lines the pane awaits
    std::string branchRoot_;                       // and the folder it walks
    std::shared_ptr<PaneDocument> branchDocument_; // and the text it fills meanwhile
    quint64 folderTicket_ = 0;                     // the same for a listing of the current folder
    std::string pendingFolder_;          // ShellTree1Click: the folder whose names are being read
    bool paneChangedSinceClick_ = false; // its names then leave the pane as it is
    void FolderNamesRead(bool ok, const listavo::FileList& list);
    // The Info button: a walk whose disk progress still stands at `mark` is stuck in a
    // folder that does not answer, and is ended.
    void EndStuckWalk(quint64 ticket, quint64 mark);
    bool copyWhenListed_ = false;            // B30Click: the lines go to the clipboard too
    std::unique_ptr<BusyCursor> branchBusy_; // shown while that listing runs
    QTimer* expandTimer_ = nullptr;          // opens the tree step by step (DB21Click)
    std::vector<TShellnode*> expandTodo_;    // nodes still to open, the next one last
    std::vector<TShellnode*> expandWaiting_; // opened, their children being read
    quint64 expandedFolders_ = 0;
};

// Where the window goes when no placement is stored (the first start): its frame on a screen
// with `available` room, and the width of its tree for a window `windowWidth` wide
// (TForm1Settings.cpp).
QRect FirstStartFrame(const QRect& available);
int FirstStartTreeWidth(int windowWidth);

// The pane's first line over a compare with a snapshot: the snapshot's file, folder and
// time, and the folder it is compared with now (TForm1Export.cpp).
QString CompareSidesLine(const listavo::CompareSides& sides);
// The words of the compare's lines in the pane, in the interface language.
listavo::CompareWords PaneCompareWords();
