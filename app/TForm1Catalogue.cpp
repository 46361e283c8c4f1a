// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's catalogue: its snapshots under "Katalog" in the tree (the namespace's
// catalogue folder, read through WindowCatalogue on the tree's workers), the listings of a
// catalogued folder (the walks read the snapshot instead of the disk), adding a folder,
// searching the names and removing a snapshot (CatalogueJobs, off the window's thread).

#include "TForm1.h"

#include "BranchWorker.h"
#include "BusyCursor.h"
#include "CatalogueJobs.h"
#include "CatalogueProvider.h"
#include "FolderListingWorker.h"
#include "PaneDocument.h"
#include "TForm4.h"
#include "WindowCatalogue.h"
#include "WindowTexts.h"

#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>

namespace {

// Turns the raw bytes of a path into text for display, using Qt's file name encoding;
// SetCatalogueFile goes the opposite way with QFile::encodeName.
QString fileName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

// Creates CatalogueWork, which the add, search and remove commands use without a null check, so
// this has to run before any of them. Catalogue, Form4 and the menu actions must already exist by
// then.
void TForm1::connectCatalogueCommands() {
    CatalogueWork = new CatalogueJobs(this);
    connect(CatalogueWork, &CatalogueJobs::finished, this, &TForm1::CatalogueJobFinished);
    connect(CatalogueWork, &CatalogueJobs::progress, this,
            [this](quint64 folders, quint64 files, const QString& folder) {
                StatusBar1->showMessage(tr("Katalogisiert: bisher %1, %2 - %3")
                                            .arg(counted(folders, Counted::Folders),
                                                 counted(files, Counted::Files), folder));
            });
    CatalogueAdd->setEnabled(true);
    connect(CatalogueAdd, &QAction::triggered, this, [this] { CatalogueAddClick(CatalogueAdd); });
    CatalogueSearch->setEnabled(true);
    connect(CatalogueSearch, &QAction::triggered, this,
            [this] { CatalogueSearchClick(CatalogueSearch); });
    // The tree's item menus reach the window through the catalogue (window's thread).
    Catalogue->onAddFolder = [this](const std::string& path) {
        // After the menu has closed: the name is asked in a dialog of its own.
        QMetaObject::invokeMethod(
            this, [this, path] { AddToCatalogue(path); }, Qt::QueuedConnection);
    };
    // The snapshot's number and caption are captured by value because the queued call runs only
    // after this callback has returned, when a reference to the caption could be dangling.
    Catalogue->onRemove = [this](int64_t snapshot, const std::string& caption) {
        QMetaObject::invokeMethod(
            this,
            [this, snapshot, caption] {
                RemoveFromCatalogue(snapshot, QString::fromStdString(caption));
            },
            Qt::QueuedConnection);
    };
    // The empty field shows, as its placeholder, the location SetCatalogueFile falls back to when
    // no file is entered.
    Form4->CatalogueFile->setPlaceholderText(fileName(listavo::CatalogueLocation("")));
    connect(Form4, &TForm4::CatalogueFileChanged, this, &TForm1::SetCatalogueFile);
}

// Trims the entry and writes the trimmed form back only if the field shows something else: " /a/b
// " becomes "/a/b". An empty entry, or one of blanks alone, selects the default location.
void TForm1::SetCatalogueFile(const QString& file) {
    catalogueFile_ = file.trimmed();
    if (Form4->CatalogueFile->text() != catalogueFile_)
        Form4->CatalogueFile->setText(catalogueFile_);
    const std::string location = catalogueFile_.isEmpty()
                                     ? listavo::CatalogueLocation("")
                                     : QFile::encodeName(catalogueFile_).toStdString();
    // Compares the resolved locations, not the typed texts: entering the default path in full
    // where the field was empty changes nothing and leaves the tree and the current folder alone.
    if (location == Catalogue->location())
        return;
    Catalogue->setLocation(location);
    // The current catalogued folder belongs to the catalogue just left. Once it is dropped, folder
    // listings read from FileListBox1 or the pending folder again.
    catalogueCurrent_.reset();
    RefreshCatalogueNode();
}

// Searches breadth first in a list that grows while it is walked, hence the index instead of
// iterators, and ends at the first node that is the catalogue's root. If none is found, nothing
// happens.
void TForm1::RefreshCatalogueNode() {
    // The "Katalog" node stands among the desktop's items: at the top or one level down.
    std::vector<TShellnode*> todo;
    for (int i = 0; i < ShellTree1->topLevelItemCount(); ++i)
        todo.push_back(static_cast<TShellnode*>(ShellTree1->topLevelItem(i)));
    for (size_t k = 0; k < todo.size(); ++k) {
        TShellnode* node = todo[k];
        listavo::CataloguePlace place;
        if (listavo::CataloguePlaceOf(node->FNodeInfo.AbsolutePidl.get(), place) && place.root) {
            // Read again even when it showed no snapshot so far.
            ShellTree1->RefreshBranch(node, false);
            return;
        }
        // The top-level items fill the first places of the list, so only they add their children.
        // With 3 of them, places 0 to 2 append children, and from place 3 on nodes are merely
        // checked.
        if (k < size_t(ShellTree1->topLevelItemCount()))
            for (int i = 0; i < node->Count(); ++i)
                todo.push_back(node->Item(i));
    }
}

// SelectedBranch asks this when the selected item has no path on disk. It returns false without a
// selection, for an item outside the catalogue, for the "Katalog" node itself and for a snapshot
// not known yet; root and time are written only on success.
bool TForm1::SelectedCatalogueFolder(std::string& root,
                                     std::shared_ptr<const listavo::SnapshotFolders>& source,
                                     time_t& time) {
    TShellnode* node = ShellTree1->Selected();
    listavo::CataloguePlace place;
    if (!node || !listavo::CataloguePlaceOf(node->FNodeInfo.AbsolutePidl.get(), place) ||
        place.root)
        return false;
    listavo::SnapshotInfo info;
    // What the tree's reading of the catalogue told: nothing is read here.
    if (!Catalogue->known(place.snapshot, info))
        return false;
    source = Catalogue->source(place.snapshot);
    if (!source)
        return false;
    root = source->diskPath(place.inside);
    // Whole seconds only; the fraction is dropped. SelectedBranch passes this on as the listing's
    // time, where 0 stands for a walk of the disk.
    time = info.walkStarted.tv_sec;
    return true;
}

// Wraps a listing so that it reads the catalogued folder if one is current; otherwise the listing
// comes back unchanged. The wrapper ignores the list it is handed and builds its own from the
// snapshot.
std::function<std::vector<std::string>(const listavo::FileList&, listavo::LookupFailures&)>
TForm1::OnCurrentFolder(
    std::function<std::vector<std::string>(const listavo::FileList&, listavo::LookupFailures&)>
        listing) const {
    if (!catalogueCurrent_)
        return listing;
    // Source and folder are copied into the function, which captures no window member: it runs on
    // the worker, while the window may reset catalogueCurrent_ at any time.
    const auto source = catalogueCurrent_->source;
    const std::string folder = catalogueCurrent_->folder;
    return [listing, source, folder](const listavo::FileList&, listavo::LookupFailures& failed) {
        listavo::FileList list;
        // The list gets a plain pointer; the captured shared pointer keeps the snapshot alive
        // while the listing runs. The source is set first, so that setFolder looks in the snapshot
        // and not on the disk.
        list.setSource(source.get());
        // A folder that cannot be set gives no lines and adds nothing to the failures, so the pane
        // just stays empty.
        if (!list.setFolder(folder))
            return std::vector<std::string>();
        return listing(list, failed);
    };
}

void TForm1::CatalogueAddClick(QObject*) {
    const std::string path = ShellTree1->Path();
    if (path.empty()) {
        StatusBar1->showMessage(tr("Das gewählte Element ist kein Ordner des Dateisystems: "
                                   "nichts katalogisiert."));
        return;
    }
    AddToCatalogue(path);
}

void TForm1::AddToCatalogue(const std::string& folder) {
    // One catalogue job at a time: a running one is noticed before the user is asked for a name.
    if (CatalogueWork->isRunning()) {
        StatusBar1->showMessage(tr("Der Katalog ist noch beschäftigt."));
        return;
    }
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("CatalogueName"));
    dialog.setWindowTitle(tr("Ordner katalogisieren"));
    dialog.setLabelText(tr("Name des Snapshots von %1:").arg(shown(folder)));
    dialog.setTextValue(QString());
    // Empty: the volume's label, else the folder's name, found out on the worker (the mount
    // table is not read on the window's thread).
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setPlaceholderText(tr("Bezeichnung des Datenträgers, sonst der Ordnername"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string name = dialog.textValue().trimmed().toStdString();
    // An empty name skips the check and goes to the worker as it is, which then picks the name. A
    // name of blanks alone counts as empty, since it has been trimmed.
    if (!name.empty()) {
        const std::string problem = listavo::SnapshotNameProblem(name);
        if (!problem.empty()) {
            StatusBar1->showMessage(QString::fromStdString(problem));
            return;
        }
    }
    CatalogueWork->startAdd(Catalogue->location(), folder, name);
    StatusBar1->showMessage(tr("Katalogisiert %1 ... (Info-Knopf: abbrechen)").arg(shown(folder)));
}

void TForm1::CatalogueSearchClick(QObject*) {
    if (CatalogueWork->isRunning()) {
        StatusBar1->showMessage(tr("Der Katalog ist noch beschäftigt."));
        return;
    }
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("CatalogueSearch"));
    dialog.setWindowTitle(tr("Im Katalog suchen"));
    dialog.setLabelText(tr("Namen, die dies enthalten (Groß- und Kleinschreibung egal):"));
    dialog.setTextValue(searchPattern_);
    // The pattern is not trimmed: a single blank is a valid search.
    if (dialog.exec() != QDialog::Accepted || dialog.textValue().isEmpty())
        return;
    // Kept as a member for two uses: the next search dialog starts with it, and the closing
    // message quotes it.
    searchPattern_ = dialog.textValue();
    // Has to come before the busy pointer is set below, because cancelling a listing also resets
    // branchBusy_.
    CancelRunningListing();
    RichEdit1->clearText();
    listavo::SearchQuery query;
    query.pattern = searchPattern_.toStdString();
    searchDocument_ = std::make_shared<PaneDocument>(*RichEdit1, 0, false, true);
    branchBusy_ = std::make_unique<BusyCursor>(Qt::BusyCursor);
    CatalogueWork->startSearch(Catalogue->location(), query, searchDocument_);
    StatusBar1->showMessage(tr("Sucht \"%1\" im Katalog ...").arg(searchPattern_));
}

void TForm1::RemoveFromCatalogue(int64_t snapshot, const QString& caption) {
    listavo::SnapshotInfo info;
    // Besides checking that the snapshot is still known, this fills in info, whose name is passed
    // to the removal together with the number.
    if (!Catalogue->known(snapshot, info))
        return;
    if (CatalogueWork->isRunning()) {
        StatusBar1->showMessage(tr("Der Katalog ist noch beschäftigt."));
        return;
    }
    // "No" is the default button, so pressing Enter by mistake removes nothing.
    const auto answer =
        QMessageBox::question(this, QStringLiteral("Listavo"),
                              tr("Den Snapshot %1 aus dem Katalog entfernen?").arg(caption),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // A listing of that snapshot's folder has nothing left to read.
    if (catalogueCurrent_ && catalogueCurrent_->source &&
        catalogueCurrent_->source->info().id == snapshot)
        catalogueCurrent_.reset();
    CatalogueWork->startRemove(Catalogue->location(), {info.name, snapshot});
}

// Receives the end of all three kinds of job. A search is dealt with completely in the first
// block; adding and removing share the rest, where only a success gets as far as refreshing the
// tree.
void TForm1::CatalogueJobFinished(const CatalogueJobResult& r) {
    if (r.kind == CatalogueJobResult::Kind::Search) {
        branchBusy_.reset();
        // Moving the document out empties the member, so the hits are let go on every way out of
        // this block, including a cancelled or failed search.
        const std::shared_ptr<PaneDocument> document = std::move(searchDocument_);
        if (r.cancelled) {
            StatusBar1->showMessage(tr("Suche abgebrochen."));
            return;
        }
        if (!r.error.empty()) {
            const QString message = tr("Keine Suche: %1").arg(QString::fromStdString(r.error));
            StatusBar1->showMessage(message);
            WarnLater(message);
            return;
        }
        // The pane takes the hits over in one step, and only after a search that ended without
        // error; until then it stays as CatalogueSearchClick cleared it.
        if (document && !RichEdit1->takeDocument(*document)) {
            StatusBar1->showMessage(tr("Für die Treffer reicht der Speicher nicht."));
            return;
        }
        StatusBar1->showMessage(
            tr("Gefunden: %1 Treffer für \"%2\"").arg(dotted(r.count), searchPattern_));
        return;
    }
    if (r.cancelled) {
        StatusBar1->showMessage(tr("Abgebrochen: der Katalog ist unverändert."));
        return;
    }
    if (!r.error.empty()) {
        const QString message =
            (r.kind == CatalogueJobResult::Kind::Add ? tr("Nicht katalogisiert: %1")
                                                     : tr("Nicht entfernt: %1"))
                .arg(QString::fromStdString(r.error));
        StatusBar1->showMessage(message);
        WarnLater(message);
        return;
    }
    // What was remembered of the snapshots is dropped before the node is read again; in the
    // opposite order the fresh reading could be lost with it.
    Catalogue->forget();
    RefreshCatalogueNode();
    if (r.kind == CatalogueJobResult::Kind::Remove) {
        StatusBar1->showMessage(
            tr("Aus dem Katalog entfernt: %1").arg(QString::fromStdString(r.name)));
        return;
    }
    // For an added folder r.count is the number of files, whereas for a search it is the number of
    // hits.
    QString done = tr("Katalogisiert als %1: %2, %3, %4 Bytes")
                       .arg(QString::fromStdString(r.name), counted(r.count, Counted::Files),
                            counted(r.folders, Counted::Folders), dotted(r.bytes));
    if (r.unreadable)
        done += QStringLiteral(" - ") +
                StatusTexts::UnreadFoldersText(r.unreadable, dotted(r.unreadable));
    StatusBar1->showMessage(done);
}
