// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's checksum listing of the selected branch: the SHA-256 of every file, one
// line each as sha256sum writes them, into the pane. It runs on the listing worker like a
// branch listing; once the walk has found the files, the status bar shows the bytes read of
// all, the rate and the time left. The Info button or any listing cancels it.

#include "TForm1.h"

#include "BranchWorker.h"
#include "BusyCursor.h"
#include "ChecksumAlgorithm.h"
#include "PaneDocument.h"
#include "Translations.h"
#include "WindowTexts.h"

#include <QComboBox>
#include <QLocale>
#include <QStatusBar>

#include <chrono>

namespace {

qint64 nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// "1,5 GB" as the interface language writes it.
QString bytesText(quint64 bytes, int language) {
    const QLocale locale(listavo::LanguageCode(language));
    return locale.formattedDataSize(qint64(bytes), 1, QLocale::DataSizeSIFormat);
}

// "0:42", "12:05", "3:07:00".
QString durationText(quint64 seconds) {
    const quint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    const QString mmss = QStringLiteral("%1:%2")
                             .arg(m, h ? 2 : 1, 10, QLatin1Char('0'))
                             .arg(s, 2, 10, QLatin1Char('0'));
    return h ? QStringLiteral("%1:%2").arg(h).arg(mmss) : mmss;
}

} // namespace

void TForm1::ChecksumsClick(QObject*) {
    std::string root;
    if (!SelectedBranch(root))
        return;
    CancelRunningListing();
    listavo::HashListingOptions options;
    options.root = root;
    options.mask = ComboBox2->currentText().toStdString();
    options.relative = !menu14->isChecked();
    options.algorithm = listavo::ChecksumAlgorithm::Sha256;
    RichEdit1->clearText();
    branchBusy_ = std::make_unique<BusyCursor>(Qt::BusyCursor);
    branchRoot_ = root;
    branchDocument_ = std::make_shared<PaneDocument>(*RichEdit1, 0, false, true);
    hashStarted_ = 0;
    hashStartBytes_ = 0;
    branchTicket_ = Branches->startHash(options, branchDocument_);
    hashTicket_ = branchTicket_;
    StatusBar1->showMessage(
        tr("Prüfsummen: sucht die Dateien in %1 ... - Abbrechen mit Info").arg(shown(root)));
}

void TForm1::ChecksumsProgress(quint64 ticket, quint64 bytesDone, quint64 bytesTotal,
                               quint64 filesDone, quint64 filesTotal) {
    if (ticket == 0 || ticket != hashTicket_ || ticket != branchTicket_)
        return;
    const int language = menu15->Tag;
    const qint64 now = nowMs();
    if (hashStarted_ == 0) {
        hashStarted_ = now;
        hashStartBytes_ = bytesDone;
    }
    QString text = tr("Prüfsummen: %1 von %2 gelesen, %3 von %4 Dateien")
                       .arg(bytesText(bytesDone, language), bytesText(bytesTotal, language),
                            dotted(filesDone), dotted(filesTotal));
    // Rate and time left once there is something to measure them by.
    const qint64 elapsed = now - hashStarted_;
    if (elapsed >= 1000 && bytesDone > hashStartBytes_) {
        const double rate = double(bytesDone - hashStartBytes_) * 1000.0 / double(elapsed);
        text += QStringLiteral(" - %1/s").arg(bytesText(quint64(rate), language));
        if (bytesTotal > bytesDone)
            text += tr(" - noch %1")
                        .arg(durationText(quint64(double(bytesTotal - bytesDone) / rate + 0.5)));
    }
    text += tr(" - Abbrechen mit Info");
    StatusBar1->showMessage(text);
}

void TForm1::CancelChecksums() {
    if (!Hashing())
        return;
    CancelRunningListing();
    hashTicket_ = 0;
    StatusBar1->showMessage(tr("Prüfsummen abgebrochen."));
}

void TForm1::ChecksumsFinished(const listavo::BranchResult& result,
                               const std::shared_ptr<PaneDocument>& document) {
    hashTicket_ = 0;
    branchBusy_.reset();
    const int language = menu15->Tag;
    if (result.status == listavo::WalkStatus::Unreadable) {
        const QString message =
            tr("Der Ordner %1 kann nicht gelesen werden: %2")
                .arg(shown(branchRoot_), StatusTexts::ErrorReason(result.error));
        StatusBar1->showMessage(message);
        WarnLater(message);
        return;
    }
    if (!RichEdit1->takeDocument(*document)) {
        StatusBar1->showMessage(tr("Für den Text der Prüfsummen reicht der Speicher nicht."));
        return;
    }
    QString done =
        tr("Prüfsummen: %1, %2 gelesen")
            .arg(counted(result.files, Counted::Files), bytesText(result.hashedBytes, language));
    done += KeepUnreadFolders(result);
    if (!result.hashProblems.empty()) {
        // The files left out are named in a box: the pane holds only lines a check reads.
        const size_t n = result.hashProblems.size();
        done += tr(" - %1 Dateien ausgelassen").arg(dotted(n));
        QString list;
        constexpr size_t shownAtMost = 20;
        for (size_t i = 0; i < n && i < shownAtMost; ++i)
            list += QStringLiteral("\n") +
                    QString::fromStdString(listavo::ChecksumProblemText(result.hashProblems[i]));
        if (n > shownAtMost)
            list += QStringLiteral("\n...");
        WarnLater(tr("Ohne Prüfsumme (nicht lesbar oder beim Lesen geändert):") + list);
    }
    StatusBar1->showMessage(done);
}
