// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's exports of the selected branch to a file that other programs read
// (JSON, CSV) or a web page to browse it in, and its compare with a snapshot (an export as JSON)
// taken earlier. Both run on the listing worker like a branch listing: the window answers, the
// status bar shows how far the walk has come. The Info button or any listing cancels an export; its
// file appears only whole, a cancelled or failed export leaves none, and the pane's text is not
// touched. A compare puts what changed into the pane, as a listing does.

#include "TForm1.h"

#include "BranchWorker.h"
#include "BusyCursor.h"
#include "LanguageTable.h"
#include "PaneDocument.h"
#include "SnapshotCompare.h"
#include "SnapshotTime.h"
#include "WindowTexts.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimeZone>
#include <QToolButton>

#include <cstring>

// The words of the compare's lines in the pane: the command line's in English, German in
// the German interface; the totals with thousands dots either way, as the status bar has them.
listavo::CompareWords PaneCompareWords(bool english) {
    listavo::CompareWords w;
    w.groupedTotals = true;
    w.reason = [english](int error) { return listavo::ErrorReason(error, english).toStdString(); };
    if (english)
        return w;
    w.added = "neu";
    w.gone = "weg";
    w.changed = "geändert";
    w.contentChanged = "Inhalt geändert";
    w.changedWhileRead = "beim Lesen geändert";
    w.type = "Typ";
    w.size = "Größe";
    w.time = "Zeit";
    w.target = "Ziel";
    w.typeNames[0] = "Datei";
    w.typeNames[1] = "Ordner";
    w.typeNames[2] = "Verknüpfung";
    w.typeNames[3] = "anderes";
    w.notCompared = "nicht verglichen";
    w.inSnapshot = "im Snapshot";
    w.cannotRead = "nicht lesbarer Ordner";
    return w;
}

namespace {

// The program's own notices follow the interface language (menu15's Tag).
QString Say(const TForm1& w, const char* german, const char* english) {
    return QString::fromUtf8(w.menu15->Tag == 1 ? english : german);
}

QString nativePath(const std::string& path) {
    return QDir::toNativeSeparators(QFile::decodeName(path.c_str()));
}

// When a snapshot was taken, as the listings write a time ("16.12.2026 04:20:00", in the
// offset it was written with); the text as it stands when it is no such time.
QString takenText(const std::string& walkStarted) {
    listavo::SnapshotTime t;
    if (!listavo::ParseSnapshotTime(walkStarted, t))
        return shown(walkStarted);
    const QDateTime at = QDateTime::fromSecsSinceEpoch(t.seconds, QTimeZone(t.offsetSeconds));
    return at.isValid() ? at.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : shown(walkStarted);
}

} // namespace

// The pane's first line over a compare: the snapshot (its file, folder and time) and the
// folder it is compared with now.
QString CompareSidesLine(const listavo::CompareSides& sides, bool english) {
    const QString file = shown(sides.snapshot);
    QString of = shown(sides.snapshotRoot);
    if (!sides.walkStarted.empty())
        of += (english ? QStringLiteral(", as of %1") : QStringLiteral(", Stand %1"))
                  .arg(takenText(sides.walkStarted));
    return (english ? QStringLiteral("Compare: snapshot %1 (folder %2) with folder %3 now")
                    : QStringLiteral("Vergleich: Snapshot %1 (Ordner %2) mit Ordner %3 jetzt"))
        .arg(file, of, shown(sides.folder));
}

void TForm1::ExportJsonClick(QObject*) {
    StartExport(listavo::ExportFormat::Json);
}

void TForm1::ExportCsvClick(QObject*) {
    StartExport(listavo::ExportFormat::Csv);
}

void TForm1::ExportHtmlClick(QObject*) {
    StartExport(listavo::ExportFormat::Html);
}

void TForm1::SaveSnapshotClick(QObject*) {
    StartExport(listavo::ExportFormat::Json);
}

void TForm1::CompareSnapshotClick(QObject*) {
    // A snapshot is compared with the folder it was taken of, as the command line does.
    const QString snapshot = AskForSnapshot();
    if (!snapshot.isEmpty())
        StartCompare(snapshot, {});
}

void TForm1::CompareHereClick(QObject*) {
    // Only when asked for: the folder selected in the tree, in the snapshot's place.
    std::string root;
    if (!SelectedBranch(root))
        return;
    const QString snapshot = AskForSnapshot();
    if (!snapshot.isEmpty())
        StartCompare(snapshot, root);
}

QString TForm1::AskForSnapshot() {
    QFileDialog dialog(this, QStringLiteral("Listavo SNAPSHOT"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QStringLiteral("JSON (*.json)"), Say(*this, "alle Dateien (*)", "all files (*)")});
    dialog.setDirectory(lastExported_.isEmpty() ? QDir::currentPath()
                                                : QFileInfo(lastExported_).absolutePath());
    if (!lastExported_.isEmpty())
        dialog.selectFile(QFileInfo(lastExported_).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void TForm1::StartCompare(const QString& snapshot, const std::string& folder) {
    CancelRunningListing();
    // Against its own folder, a snapshot file is compared with the disk.
    if (folder.empty())
        Branches->setSource(nullptr);
    RichEdit1->clearText();
    branchBusy_ = std::make_unique<BusyCursor>(Qt::BusyCursor);
    branchRoot_ = folder;
    compareSnapshot_ = snapshot;
    branchDocument_ = std::make_shared<PaneDocument>(*RichEdit1, 0, false, true);
    const bool english = menu15->Tag == 1;
    branchTicket_ = Branches->startCompare(
        QFile::encodeName(snapshot).toStdString(), folder, branchDocument_,
        [english](const listavo::CompareSides& sides) {
            return CompareSidesLine(sides, english).toStdString();
        },
        PaneCompareWords(english));
    StatusBar1->showMessage(
        folder.empty()
            ? Say(*this, "Vergleicht %1 mit seinem Ordner ...", "Comparing %1 with its folder ...")
                  .arg(QDir::toNativeSeparators(snapshot))
            : Say(*this, "Vergleicht %1 mit %2 ...", "Comparing %1 with %2 ...")
                  .arg(QDir::toNativeSeparators(snapshot), shown(folder)));
}

void TForm1::CompareFinished(const listavo::BranchResult& result,
                             const std::shared_ptr<PaneDocument>& document) {
    branchBusy_.reset();
    if (!result.compareError.empty()) {
        // The snapshot could not be used or the branch not read: nothing goes into the pane.
        const QString message = Say(*this, "Kein Vergleich: %1", "No compare: %1")
                                    .arg(QString::fromStdString(result.compareError));
        StatusBar1->showMessage(message);
        WarnLater(message);
        return;
    }
    if (!RichEdit1->takeDocument(*document)) {
        StatusBar1->showMessage(Say(*this, "Für den Text des Vergleichs reicht der Speicher nicht.",
                                    "There is not enough memory for the compare's text."));
        return;
    }
    const listavo::CompareTotals& t = result.compareTotals;
    QString done =
        Say(*this, "Vergleich: %1 neu, %2 weg, %3 geändert - %4 mit %5",
            "Compared: %1 new, %2 gone, %3 changed - %4 with %5")
            .arg(dotted(t.added), dotted(t.gone), dotted(t.changed),
                 QDir::toNativeSeparators(compareSnapshot_), shown(result.comparedFolder));
    if (result.notCompared)
        done += Say(*this, " - %1 Ordner nicht verglichen (im Text genannt)",
                    " - %1 folders not compared (named in the text)")
                    .arg(dotted(result.notCompared));
    StatusBar1->showMessage(done);
}

void TForm1::StartExport(listavo::ExportFormat format) {
    std::string root;
    if (!SelectedBranch(root))
        return;
    QString suffix = QStringLiteral("json"), filter = QStringLiteral("JSON (*.json)");
    if (format == listavo::ExportFormat::Csv) {
        suffix = QStringLiteral("csv");
        filter = QStringLiteral("CSV (*.csv)");
    } else if (format == listavo::ExportFormat::Html) {
        suffix = QStringLiteral("html");
        filter = Say(*this, "Webseite (*.html *.htm)", "web page (*.html *.htm)");
    }

    // A dialog of its own for each export, as for saving the text.
    QFileDialog dialog(this, QStringLiteral("Listavo EXPORT"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({filter, Say(*this, "alle Dateien (*)", "all files (*)")});
    dialog.setDefaultSuffix(suffix);
    // It opens in the folder exported to last (the first time, the working folder), with
    // the branch's name proposed.
    dialog.setDirectory(lastExported_.isEmpty() ? QDir::currentPath()
                                                : QFileInfo(lastExported_).absolutePath());
    QString name = QFileInfo(QFile::decodeName(root.c_str())).fileName();
    if (name.isEmpty())
        name = QStringLiteral("root");
    dialog.selectFile(name + QLatin1Char('.') + suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();

    CancelRunningListing();
    lastExported_ = file;
    exportFile_ = file;
    exportRoot_ = root;
    // The web page's own texts in the interface's language.
    exportTicket_ = Branches->startExport(root, ComboBox2->currentText().toStdString(), format,
                                          QFile::encodeName(file).toStdString(), menu15->Tag != 1);
    StatusBar1->showMessage(Say(*this, "Exportiert %1 nach %2 ... - Abbrechen mit Info",
                                "Exporting %1 to %2 ... - Info cancels")
                                .arg(shown(root), QDir::toNativeSeparators(file)));
}

void TForm1::ExportProgress(quint64 folders, quint64 files, const QString& folder) {
    const bool english = menu15->Tag == 1;
    StatusBar1->showMessage(Say(*this, "Exportiert: bisher %1, %2 - %3 - Abbrechen mit Info",
                                "Exporting: %1, %2 so far - %3 - Info cancels")
                                .arg(counted(folders, listavo::Counted::Folders, english),
                                     counted(files, listavo::Counted::Files, english), folder));
}

void TForm1::CancelExport() {
    if (!exportTicket_)
        return;
    Branches->cancel();
    exportTicket_ = 0;
    StatusBar1->showMessage(Say(*this, "Export abgebrochen: %1 wurde nicht geschrieben.",
                                "Export cancelled: %1 was not written.")
                                .arg(QDir::toNativeSeparators(exportFile_)));
}

void TForm1::ExportFinished(const listavo::BranchResult& result) {
    exportTicket_ = 0;
    const bool english = menu15->Tag == 1;
    QString failure;
    if (result.status == listavo::WalkStatus::Unreadable)
        failure = Say(*this, "Der Ordner %1 kann nicht gelesen werden: %2; nichts exportiert.",
                      "Cannot read the folder %1: %2; nothing exported.")
                      .arg(shown(exportRoot_), listavo::ErrorReason(result.error, english));
    else if (result.exportError)
        failure = Say(*this, "%1 kann nicht geschrieben werden: %2", "%1 cannot be written: %2")
                      .arg(nativePath(result.exportFile),
                           listavo::ErrorReason(result.exportError, english));
    if (!failure.isEmpty()) {
        StatusBar1->showMessage(failure);
        WarnLater(failure);
        return;
    }
    QString done = Say(*this, "Exportiert: %1, %2 nach %3", "Exported: %1, %2 to %3")
                       .arg(counted(result.folders, listavo::Counted::Folders, english),
                            counted(result.files, listavo::Counted::Files, english),
                            nativePath(result.exportFile));
    // Folders that could not be read are missing from the file, as from a listing.
    done += KeepUnreadFolders(result, english);
    StatusBar1->showMessage(done);
}
