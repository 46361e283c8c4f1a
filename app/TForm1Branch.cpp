// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's listings of the selected branch (the tree's folder and everything
// below it), the folder summary, the tree's captions and the column copy; and how every
// listing reaches the pane.
//
// Branch walks run on the listing worker, the listings of the current folder on a worker
// of their own: the window keeps painting and answering, the status bar shows how far a
// walk has come. A branch listing's lines go into a document of their own as they are
// walked, which the pane takes over whole at the end; a folder's lines reach the pane in
// one step. Starting another listing cancels the running one; its lines never reach the
// pane.

#include "TForm1.h"

#include "BranchWorker.h"
#include "BusyCursor.h"
#include "Catalogue.h"
#include "ColumnListing.h"
#include "FolderListingWorker.h"
#include "PaneDocument.h"
#include "PaneJobs.h"
#include "TextFormat.h"
#include "TForm3.h"
#include "UnreadFoldersDialog.h"
#include "WindowTexts.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cstring>

using listavo::BranchCommand;

namespace {

// The finished lines, UTF-8, as the pane's whole text in one step.
void setPaneText(TextPane* pane, const QByteArray& text) {
    PaneJobs::ReplacePaneText(*pane, std::string_view(text.constData(), size_t(text.size())));
}

// How long one step of the tree's expansion may hold the window before it answers again.
constexpr qint64 expandSliceMs = 40;

} // namespace

void TForm1::connectBranchCommands() {
    Branches = new listavo::BranchWorker(this);
    connect(Branches, &listavo::BranchWorker::progress, this, &TForm1::BranchProgress);
    connect(Branches, &listavo::BranchWorker::sorting, this, [this](quint64 ticket, quint64 lines) {
        if (ticket == branchTicket_)
            StatusBar1->showMessage(StatusTexts::SortingLinesText(lines, dotted(lines)));
    });
    connect(Branches, &listavo::BranchWorker::finished, this, &TForm1::BranchFinished);
    connect(Branches, &listavo::BranchWorker::reading, this, &TForm1::ChecksumsProgress);
    FolderListings = new FolderListingWorker(this);
    connect(FolderListings, &FolderListingWorker::finished, this,
            [this](quint64 ticket, const QByteArray& text, qint64, quint64 failedFiles,
                   int failure) { FolderListingFinished(ticket, text, failedFiles, failure); });
    connect(FolderListings, &FolderListingWorker::folderRead, this,
            [this](quint64, bool ok, const listavo::FileList& list, const std::string&) {
                FolderNamesRead(ok, list);
            });
    connect(RichEdit1, &QsciScintilla::textChanged, this,
            [this] { paneChangedSinceClick_ = true; });
    expandTimer_ = new QTimer(this);
    expandTimer_->setInterval(0);
    connect(expandTimer_, &QTimer::timeout, this, &TForm1::ExpandTreeStep);

    auto onClick = [this](SpeedButton* b, void (TForm1::*handler)(QObject*)) {
        b->setEnabled(true);
        connect(b, &QToolButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    auto onMenu = [this](MenuItem* m, void (TForm1::*handler)(QObject*)) {
        m->setEnabled(true);
        connect(m, &QAction::triggered, this, [this, m, handler] { (this->*handler)(m); });
    };
    onClick(DB5, &TForm1::DB5Click);
    onMenu(menu20, &TForm1::menu20Click);
    onMenu(Menu9, &TForm1::Menu9Click);
    onClick(DB6, &TForm1::DB6Click);
    onClick(DB6a, &TForm1::DB6aClick);
    onClick(DB20, &TForm1::DB20Click);
    onClick(DB21, &TForm1::DB21Click);
    onClick(B30, &TForm1::B30Click);
    // B30's caption (the next mode) shows under its picture once it has one.
    B30->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    B30->setIconSize(QSize(16, 16));

    // The folders a listing could not read stay at hand after its message has gone: a
    // warning sign with their number, at the right of the status bar.
    BUnread = new QToolButton(StatusBar1);
    BUnread->setObjectName(QStringLiteral("BUnread"));
    BUnread->setAutoRaise(true);
    BUnread->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BUnread->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    BUnread->setIconSize(QSize(16, 16));
    BUnread->hide();
    StatusBar1->addPermanentWidget(BUnread);
    connect(BUnread, &QToolButton::clicked, this, [this] { BUnreadClick(BUnread); });
}

void TForm1::BUnreadClick(QObject*) {
    if (UnreadFolders.empty() && LeftOutFolders == 0)
        return;
    UnreadFoldersDialog dialog(UnreadFolders, this, LeftOutFolders);
    dialog.exec();
}

bool TForm1::ConfirmLongListing() {
    Form3->Label1->setText(ConfirmationQuestion());
    Form3->exec();
    if (Form3->Tag == 0)
        return false;
    Form3->Tag = 0;
    return true;
}

bool TForm1::SelectedBranch(std::string& root) {
    // The walk started next reads the disk, or the catalogued folder selected.
    Branches->setSource(nullptr);
    branchTime_ = 0;
    root = ShellTree1->Path();
    if (!root.empty())
        return true;
    std::shared_ptr<const listavo::SnapshotFolders> source;
    if (SelectedCatalogueFolder(root, source, branchTime_)) {
        Branches->setSource(std::move(source));
        return true;
    }
    StatusBar1->showMessage(
        tr("Das gewählte Element ist kein Ordner des Dateisystems: nichts eingelesen."));
    return false;
}

void TForm1::CancelRunningListing() {
    // What the last listing could not read goes with its text.
    UnreadFolders.clear();
    LeftOutFolders = 0;
    BUnread->hide();
    if (Branches->isRunning())
        Branches->cancel();
    branchTicket_ = 0;
    exportTicket_ = 0; // a cancelled export leaves no file
    branchDocument_.reset();
    FolderListings->cancel();
    folderTicket_ = 0;
    branchBusy_.reset();
    if (expandTimer_->isActive()) {
        expandTimer_->stop();
        expandTodo_.clear();
        expandWaiting_.clear();
        StatusBar1->clearMessage();
    }
}

void TForm1::StartBranchListing(BranchCommand command, const std::string& root, bool busy,
                                bool header) {
    CancelRunningListing();
    listavo::BranchListingOptions options;
    options.root = root;
    options.mask = ComboBox2->currentText().toStdString();
    options.relative = !menu14->isChecked();
    options.header = header;
    // The path line names the current folder, as every header does; the date line of a
    // catalogued branch gives the snapshot's time.
    options.headerFolder = catalogueCurrent_        ? catalogueCurrent_->folder
                           : pendingFolder_.empty() ? FileListBox1.folder()
                                                    : pendingFolder_;
    options.now = branchTime_;

    RichEdit1->clearText();
    if (command == BranchCommand::Summary)
        RichEdit1->setFontName(QStringLiteral("FixedSYS"));
    // The window stays usable: the pointer shows that work goes on in the background.
    if (busy)
        branchBusy_ = std::make_unique<BusyCursor>(Qt::BusyCursor);
    branchRoot_ = root;
    branchDocument_ = std::make_shared<PaneDocument>(*RichEdit1, 0, false, true);
    branchTicket_ = Branches->start(command, options, branchDocument_);
    StatusBar1->showMessage(tr("Liest %1 ...").arg(shown(root)));
}

QString TForm1::KeepUnreadFolders(const listavo::BranchResult& result) {
    // A walk that missed folders says so; the button keeps the list of them. Folders the
    // Info button kept it from entering count among them: their contents are missing too.
    UnreadFolders = result.unreadable;
    LeftOutFolders = result.leftOut;
    if (UnreadFolders.empty() && LeftOutFolders == 0)
        return {};
    const quint64 n = UnreadFolders.size();
    BUnread->setText(dotted(n + LeftOutFolders));
    BUnread->show();
    QString words;
    if (LeftOutFolders)
        words += QStringLiteral(" - ") +
                 StatusTexts::LeftOutFoldersText(LeftOutFolders, dotted(LeftOutFolders));
    if (n)
        words += QStringLiteral(" - ") + StatusTexts::UnreadFoldersText(n, dotted(n));
    // The status line gives way to the next hint; the button keeps saying it.
    BUnread->setStatusTip(
        (LeftOutFolders ? StatusTexts::ListingEndWord(true) + QStringLiteral(": ") : QString()) +
        words.mid(3));
    return words;
}

void TForm1::WarnLater(const QString& message) {
    // After the worker has delivered, so the box's own event loop runs outside its signal.
    QMetaObject::invokeMethod(
        this, [this, message] { QMessageBox::warning(this, QStringLiteral("Listavo"), message); },
        Qt::QueuedConnection);
}

void TForm1::BranchProgress(quint64 ticket, quint64 folders, quint64 files, const QString& folder) {
    if (ticket && ticket == exportTicket_) {
        ExportProgress(folders, files, folder);
        return;
    }
    if (ticket != branchTicket_)
        return;
    const QString f = counted(folders, Counted::Folders);
    const QString n = counted(files, Counted::Files);
    StatusBar1->showMessage(tr("Liest: bisher %1, %2 - %3").arg(f, n, folder));
}

void TForm1::BranchFinished(const listavo::BranchResult& result) {
    if (result.ticket && result.ticket == exportTicket_) {
        ExportFinished(result);
        return;
    }
    if (result.ticket != branchTicket_)
        return;
    branchTicket_ = 0;
    const std::shared_ptr<PaneDocument> document = std::move(branchDocument_);
    if (result.compared) {
        CompareFinished(result, document);
        return;
    }
    if (result.hashed) {
        ChecksumsFinished(result, document);
        return;
    }
    const bool summary = result.command == BranchCommand::Summary;

    if (result.status == listavo::WalkStatus::Unreadable) {
        branchBusy_.reset();
        const QString message =
            tr("Der Ordner %1 kann nicht gelesen werden: %2")
                .arg(shown(branchRoot_), StatusTexts::ErrorReason(result.error));
        StatusBar1->showMessage(message);
        // The summary ends in a message box; a walk that read nothing does not say "OK !".
        if (summary)
            WarnLater(message);
        return;
    }

    if (!RichEdit1->takeDocument(*document)) {
        // The text could not be held: the pane stays empty rather than show part of it.
        branchBusy_.reset();
        StatusBar1->clearMessage();
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMessageBox::warning(this, QStringLiteral("Listavo"),
                                     tr("Für den Text der Auflistung reicht der Speicher nicht; "
                                        "das Textfeld bleibt leer."));
            },
            Qt::QueuedConnection);
        return;
    }
    // The summary leaves the current folder where its last folder sum left it.
    if (summary && result.currentFolder) {
        if (result.currentFolder->source() && catalogueCurrent_)
            catalogueCurrent_->folder = result.currentFolder->folder();
        else if (!result.currentFolder->source())
            FileListBox1 = *result.currentFolder;
    }
    branchBusy_.reset();
    // A listing the Info button stopped ended, but is not complete: it does not say "Fertig".
    QString done =
        QStringLiteral("%1: %2, %3, %4")
            .arg(StatusTexts::ListingEndWord(result.leftOut > 0),
                 counted(quint64(result.lineCount), Counted::Lines),
                 counted(result.folders, Counted::Folders), counted(result.files, Counted::Files));
    done += KeepUnreadFolders(result);
    StatusBar1->showMessage(done);
    // After the worker has delivered, so the box's own event loop runs outside its signal.
    if (summary)
        QMetaObject::invokeMethod(
            this, [this] { QMessageBox::information(this, QStringLiteral("Listavo"), tr("OK !")); },
            Qt::QueuedConnection);
}

void TForm1::DB5Click(QObject*) {
    std::string root;
    if (!SelectedBranch(root))
        return;
    StartBranchListing(BranchCommand::Dirs, root, true, false);
}

void TForm1::menu20Click(QObject* Sender) {
    DB5Click(Sender);
}

void TForm1::Menu9Click(QObject*) {
    std::string root;
    if (!SelectedBranch(root))
        return;
    // The worker lowers StopFlag as the walk starts.
    StartBranchListing(BranchCommand::Names, root, false, false);
}

bool TForm1::BeginLongListing(std::string& root) {
    if (!SelectedBranch(root))
        return false;
    int indent = 0;
    if (!PageIndent(indent))
        return false;
    RichEdit1->setFirstLineIndent(indent);
    return ConfirmLongListing();
}

void TForm1::DB6Click(QObject*) {
    std::string root;
    if (!BeginLongListing(root))
        return;
    // The header goes on top: the date line, then the path line.
    StartBranchListing(BranchCommand::Names, root, true, ZeitPfad->isChecked());
}

void TForm1::DB6aClick(QObject*) {
    std::string root;
    if (!BeginLongListing(root))
        return;
    // The header lines take their places in list order, ahead of every file line.
    StartBranchListing(BranchCommand::All, root, true, ZeitPfad->isChecked());
}

void TForm1::DB20Click(QObject*) {
    std::string root;
    if (!SelectedBranch(root))
        return;
    StartBranchListing(BranchCommand::Summary, root, true, false);
}

void TForm1::DB21Click(QObject*) {
    CancelRunningListing();
    if (!Alles->isChecked()) {
        WriteTreeCaptions();
        return;
    }
    // Opening every node reads every folder below the tree's root: it goes in short steps
    // between which the window answers, with the count in the status bar.
    for (int i = ShellTree1->topLevelItemCount() - 1; i >= 0; --i)
        expandTodo_.push_back(static_cast<TShellnode*>(ShellTree1->topLevelItem(i)));
    expandedFolders_ = 0;
    expandTimer_->start(0);
}

void TForm1::ExpandTreeStep() {
    QElapsedTimer slice;
    slice.start();
    QString last;
    auto pushChildren = [this](TShellnode* node) {
        for (int i = node->Count() - 1; i >= 0; --i)
            if (!node->Item(i)->IsPlaceholder())
                expandTodo_.push_back(node->Item(i));
    };
    // Folders whose children have arrived join the walk; one that does not answer is left
    // out (it shows so in the tree).
    for (size_t i = expandWaiting_.size(); i-- > 0;) {
        TShellnode* node = expandWaiting_[i];
        const bool gone = !ShellTree1->NodeExists(node);
        if (!gone && ShellTree1->IsReading(node) && node->ReadState() != TReadState::NotAnswering)
            continue;
        expandWaiting_.erase(expandWaiting_.begin() + std::ptrdiff_t(i));
        if (gone || ShellTree1->IsReading(node))
            continue;
        ++expandedFolders_;
        pushChildren(node);
    }
    ShellTree1->BeginUpdate();
    while (!expandTodo_.empty() && slice.elapsed() < expandSliceMs) {
        TShellnode* node = expandTodo_.back();
        expandTodo_.pop_back();
        // A node that went away meanwhile (a refresh, a removed folder) is passed over.
        if (!ShellTree1->NodeExists(node))
            continue;
        ShellTree1->Expand(node);
        if (!ShellTree1->NodeExists(node))
            continue;
        if (ShellTree1->IsReading(node)) {
            expandWaiting_.push_back(node); // its children come in the background
            continue;
        }
        ++expandedFolders_;
        pushChildren(node);
        last = QString::fromStdString(listavo::DisplayName(node->Text()));
    }
    ShellTree1->EndUpdate();
    // While only readings are awaited, the walk looks again now and then.
    expandTimer_->setInterval(expandTodo_.empty() ? 20 : 0);
    if (!expandTodo_.empty() || !expandWaiting_.empty()) {
        const QString f = counted(expandedFolders_, Counted::Folders);
        if (!last.isEmpty() || expandTodo_.empty())
            StatusBar1->showMessage(tr("Öffnet den Baum: bisher %1 - %2").arg(f, last));
        return;
    }
    expandTimer_->stop();
    WriteTreeCaptions();
}

void TForm1::WriteTreeCaptions() {
    // The captions go straight into the pane: no file in between, so there is nothing to
    // create or delete that could fail.
    std::vector<std::string> lines = ShellTree1->NodeCaptions();
    listavo::RemoveOutlinePlaceholders(lines);
    RichEdit1->setLines(lines);
    const QString n = counted(lines.size(), Counted::Lines);
    StatusBar1->showMessage(tr("Fertig: %1").arg(n));
}

void TForm1::StartFolderListing(FolderListingFunction listing, const int* indent, bool fixedFont) {
    CancelRunningListing();
    RichEdit1->clearText();
    if (indent)
        RichEdit1->setFirstLineIndent(*indent);
    if (fixedFont)
        RichEdit1->setFontName(QStringLiteral("FixedSYS"));
    branchBusy_ = std::make_unique<BusyCursor>(Qt::BusyCursor);
    copyWhenListed_ = false;
    const listavo::SingleListingOptions options = ListingOptions();
    folderTicket_ =
        FolderListings->start(FileListBox1,
                              OnCurrentFolder([listing, options](const listavo::FileList& list,
                                                                 listavo::LookupFailures& failed) {
                                  listavo::SingleListingOptions o = options;
                                  o.failures = &failed;
                                  return listing(list, o);
                              }),
                              catalogueCurrent_ ? std::string() : pendingFolder_);
}

void TForm1::FolderListingFinished(quint64 ticket, const QByteArray& text, quint64 failedFiles,
                                   int failure) {
    if (ticket != folderTicket_)
        return;
    folderTicket_ = 0;
    setPaneText(RichEdit1, text);
    if (copyWhenListed_) {
        RichEdit1->selectAll(true);
        Jobs->copy();
    }
    branchBusy_.reset();
    // Files whose details could not be read are missing from the lines: the listing says so.
    if (failedFiles) {
        const QString reason = StatusTexts::ErrorReason(failure);
        const QString n = counted(failedFiles, Counted::Files);
        StatusBar1->showMessage(
            tr("Die Angaben zu %1 sind nicht lesbar und fehlen: %2").arg(n, reason));
    }
}

void TForm1::B30Click(QObject*) {
    CancelRunningListing();
    RichEdit1->clearText();
    branchBusy_ = std::make_unique<BusyCursor>(Qt::BusyCursor);
    // The mode moves on at once; the caption shows the one the next click uses.
    const int mode = B30->Tag;
    B30->Tag = listavo::NextColumnMode(B30->Tag);
    B30->setText(QString::number(B30->Tag));
    copyWhenListed_ = true;
    folderTicket_ = FolderListings->start(
        FileListBox1,
        OnCurrentFolder([mode](const listavo::FileList& list, listavo::LookupFailures& failed) {
            return listavo::ColumnLines(list, mode, &failed);
        }),
        catalogueCurrent_ ? std::string() : pendingFolder_);
}
