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
#include "PaneDocument.h"
#include "SnapshotCompare.h"
#include "SnapshotTime.h"
#include "Translations.h"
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

// The words of the compare's lines in the pane, in the interface language (English: the
// command line's); the totals with thousands dots, as the status bar has them.
listavo::CompareWords PaneCompareWords() {
    auto say = [](const char* text) { return TForm1::tr(text).toStdString(); };
    listavo::CompareWords w;
    w.groupedTotals = true;
    w.reason = [](int error) { return StatusTexts::ErrorReason(error).toStdString(); };
    w.added = say(QT_TRANSLATE_NOOP("TForm1", "neu"));
    w.gone = say(QT_TRANSLATE_NOOP("TForm1", "weg"));
    w.changed = say(QT_TRANSLATE_NOOP("TForm1", "geändert"));
    w.contentChanged = say(QT_TRANSLATE_NOOP("TForm1", "Inhalt geändert"));
    w.changedWhileRead = say(QT_TRANSLATE_NOOP("TForm1", "beim Lesen geändert"));
    w.type = say(QT_TRANSLATE_NOOP("TForm1", "Typ"));
    w.size = say(QT_TRANSLATE_NOOP("TForm1", "Größe"));
    w.time = say(QT_TRANSLATE_NOOP("TForm1", "Zeit"));
    w.target = say(QT_TRANSLATE_NOOP("TForm1", "Ziel"));
    w.typeNames[0] = say(QT_TRANSLATE_NOOP("TForm1", "Datei"));
    w.typeNames[1] = say(QT_TRANSLATE_NOOP("TForm1", "Ordner"));
    w.typeNames[2] = say(QT_TRANSLATE_NOOP("TForm1", "Verknüpfung"));
    w.typeNames[3] = say(QT_TRANSLATE_NOOP("TForm1", "anderes"));
    w.notCompared = say(QT_TRANSLATE_NOOP("TForm1", "nicht verglichen"));
    w.inSnapshot = say(QT_TRANSLATE_NOOP("TForm1", "im Snapshot"));
    w.cannotRead = say(QT_TRANSLATE_NOOP("TForm1", "nicht lesbarer Ordner"));
    return w;
}

namespace {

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
QString CompareSidesLine(const listavo::CompareSides& sides) {
    const QString file = shown(sides.snapshot);
    QString of = shown(sides.snapshotRoot);
    if (!sides.walkStarted.empty())
        of += TForm1::tr(", Stand %1").arg(takenText(sides.walkStarted));
    return TForm1::tr("Vergleich: Snapshot %1 (Ordner %2) mit Ordner %3 jetzt")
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
    QFileDialog dialog(this, tr("Listavo SNAPSHOT"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("JSON (*.json)"), tr("alle Dateien (*)")});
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
    branchTicket_ = Branches->startCompare(
        QFile::encodeName(snapshot).toStdString(), folder, branchDocument_,
        [](const listavo::CompareSides& sides) { return CompareSidesLine(sides).toStdString(); },
        PaneCompareWords());
    StatusBar1->showMessage(
        folder.empty()
            ? tr("Vergleicht %1 mit seinem Ordner ...").arg(QDir::toNativeSeparators(snapshot))
            : tr("Vergleicht %1 mit %2 ...")
                  .arg(QDir::toNativeSeparators(snapshot), shown(folder)));
}

void TForm1::CompareFinished(const listavo::BranchResult& result,
                             const std::shared_ptr<PaneDocument>& document) {
    branchBusy_.reset();
    if (!result.compareError.empty()) {
        // The snapshot could not be used or the branch not read: nothing goes into the pane.
        const QString message =
            tr("Kein Vergleich: %1").arg(QString::fromStdString(result.compareError));
        StatusBar1->showMessage(message);
        WarnLater(message);
        return;
    }
    if (!RichEdit1->takeDocument(*document)) {
        StatusBar1->showMessage(tr("Für den Text des Vergleichs reicht der Speicher nicht."));
        return;
    }
    const listavo::CompareTotals& t = result.compareTotals;
    QString done =
        tr("Vergleich: %1 neu, %2 weg, %3 geändert - %4 mit %5")
            .arg(dotted(t.added), dotted(t.gone), dotted(t.changed),
                 QDir::toNativeSeparators(compareSnapshot_), shown(result.comparedFolder));
    if (result.notCompared)
        done +=
            tr(" - %1 Ordner nicht verglichen (im Text genannt)").arg(dotted(result.notCompared));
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
        filter = tr("Webseite (*.html *.htm)");
    }

    // A dialog of its own for each export, as for saving the text.
    QFileDialog dialog(this, tr("Listavo EXPORT"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({filter, tr("alle Dateien (*)")});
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
    // The web page's own texts in German in the German interface, English otherwise.
    exportTicket_ = Branches->startExport(root, ComboBox2->currentText().toStdString(), format,
                                          QFile::encodeName(file).toStdString(),
                                          menu15->Tag == listavo::GermanTag);
    StatusBar1->showMessage(tr("Exportiert %1 nach %2 ... - Abbrechen mit Info")
                                .arg(shown(root), QDir::toNativeSeparators(file)));
}

void TForm1::ExportProgress(quint64 folders, quint64 files, const QString& folder) {
    StatusBar1->showMessage(
        tr("Exportiert: bisher %1, %2 - %3 - Abbrechen mit Info")
            .arg(counted(folders, Counted::Folders), counted(files, Counted::Files), folder));
}

void TForm1::CancelExport() {
    if (!exportTicket_)
        return;
    Branches->cancel();
    exportTicket_ = 0;
    StatusBar1->showMessage(tr("Export abgebrochen: %1 wurde nicht geschrieben.")
                                .arg(QDir::toNativeSeparators(exportFile_)));
}

void TForm1::ExportFinished(const listavo::BranchResult& result) {
    exportTicket_ = 0;
    QString failure;
    if (result.status == listavo::WalkStatus::Unreadable)
        failure = tr("Der Ordner %1 kann nicht gelesen werden: %2; nichts exportiert.")
                      .arg(shown(exportRoot_), StatusTexts::ErrorReason(result.error));
    else if (result.exportError)
        failure =
            tr("%1 kann nicht geschrieben werden: %2")
                .arg(nativePath(result.exportFile), StatusTexts::ErrorReason(result.exportError));
    if (!failure.isEmpty()) {
        StatusBar1->showMessage(failure);
        WarnLater(failure);
        return;
    }
    QString done = tr("Exportiert: %1, %2 nach %3")
                       .arg(counted(result.folders, Counted::Folders),
                            counted(result.files, Counted::Files), nativePath(result.exportFile));
    // Folders that could not be read are missing from the file, as from a listing.
    done += KeepUnreadFolders(result);
    StatusBar1->showMessage(done);
}
