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
#include "WindowTexts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>
#include <QToolButton>

#include <cstring>

namespace {

// The program's own notices follow the interface language (menu15's Tag).
QString Say(const TForm1& w, const char* german, const char* english) {
    return QString::fromUtf8(w.menu15->Tag == 1 ? english : german);
}

QString nativePath(const std::string& path) {
    return QDir::toNativeSeparators(QFile::decodeName(path.c_str()));
}

} // namespace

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
    std::string root;
    if (!SelectedBranch(root))
        return;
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
        return;
    const QString snapshot = dialog.selectedFiles().first();

    CancelRunningListing();
    RichEdit1->clearText();
    branchBusy_ = std::make_unique<BusyCursor>(Qt::BusyCursor);
    branchRoot_ = root;
    branchDocument_ = std::make_shared<PaneDocument>(*RichEdit1, 0, false, true);
    branchTicket_ =
        Branches->startCompare(QFile::encodeName(snapshot).toStdString(), root, branchDocument_);
    StatusBar1->showMessage(Say(*this, "Vergleicht %1 mit %2 ...", "Comparing %1 with %2 ...")
                                .arg(shown(root), QDir::toNativeSeparators(snapshot)));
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
    QString done = QString::fromStdString(listavo::CompareTotalsLine(result.compareTotals));
    if (!done.isEmpty() && done.endsWith(QLatin1Char('\n')))
        done.chop(1);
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
    exportTicket_ = Branches->startExport(root, ComboBox2->currentText().toStdString(), format,
                                          QFile::encodeName(file).toStdString());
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
                      .arg(shown(exportRoot_), QString::fromLocal8Bit(std::strerror(result.error)));
    else if (result.exportError)
        failure = Say(*this, "%1 kann nicht geschrieben werden: %2", "%1 cannot be written: %2")
                      .arg(nativePath(result.exportFile),
                           QString::fromLocal8Bit(std::strerror(result.exportError)));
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
