// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's checksum listing of the selected branch: sha256sum's lines in the
// pane, verified by sha256sum itself; the progress in bytes, rate and time left; the Info
// button cancels it.

#include "BranchWorker.h"
#include "CliRun.h"
#include "Files.h"
#include "Gate.h"
#include "ModalHelper.h"
#include "TempTree.h"
#include "TForm1.h"
#include "TForm2.h"
#include "Translations.h"
#include "WindowTestHelpers.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace {

std::unique_ptr<TForm1> windowOn(const std::string& branch) {
    auto w = std::make_unique<TForm1>();
    w->AboutOnFirstShow = false;
    w->ShellTree1->HandleNeeded();
    w->ShellTree1->SetPath(branch);
    if (!QTest::qWaitFor([&] { return w->ShellTree1->Idle(); }, 5000))
        qWarning("the tree's readings did not end");
    return w;
}

} // namespace

class ChecksumsWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void listingVerifiesWithSha256sum_data();
    void listingVerifiesWithSha256sum();
    void progressAndCancel();

private:
    std::unique_ptr<TempTree> tree_;
    std::string data_;
};

void ChecksumsWindowTest::init() {
    tree_ = std::make_unique<TempTree>();
    WriteFile(tree_->file("Data/r1.txt"), "one");
    WriteFile(tree_->file("Data/A/a b.txt"), "two");
    WriteFile(tree_->file("Data/A/back\\slash"), "three");
    WriteFile(tree_->file("Data/B/deep/x.bin"), std::string(100000, 'x'));
    tree_->file("Data/.git/config", 7);
    ::mkfifo(tree_->path("Data/A/fifo").c_str(), 0644);
    data_ = tree_->path("Data");
}

// The menu item fills the pane with one line per file, full paths, in list order, that
// sha256sum -c verifies as they stand; the FIFO and the hidden folder are left out. The
// status line speaks the interface language.
void ChecksumsWindowTest::listingVerifiesWithSha256sum_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("status");
    QTest::newRow("de") << int(listavo::GermanTag) << QString("Prüfsummen: 4 Dateien, ");
    QTest::newRow("en") << int(listavo::EnglishTag) << QString("Checksums: 4 files, ");
    QTest::newRow("fr") << int(listavo::FrenchTag) << QString("Sommes de contrôle : 4 fichiers, ");
}

void ChecksumsWindowTest::listingVerifiesWithSha256sum() {
    QFETCH(int, language);
    QFETCH(QString, status);
    auto w = windowOn(data_);
    if (language != listavo::GermanTag)
        w->ChooseLanguage(language);
    QSignalSpy done(w->Branches, &listavo::BranchWorker::finished);
    w->Checksums->trigger();
    QVERIFY(done.wait(20000));
    const QStringList lines = paneLines(*w);
    QCOMPARE(lines.size(), 4);
    const QString d = QString::fromStdString(data_);
    QVERIFY2(lines[0].endsWith("  " + d + "/A/a b.txt"), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith("\\") && lines[1].endsWith("  " + d + "/A/back\\\\slash"),
             qPrintable(lines[1]));
    QVERIFY2(lines[3].endsWith("  " + d + "/r1.txt"), qPrintable(lines[3]));
    WriteFile(tree_->path("list"), lines.join('\n').toStdString() + "\n");
    const CliResult check = RunShell("sha256sum -c " + ShellQuote(tree_->path("list")));
    QVERIFY2(check.code == 0, (check.out + check.err).c_str());
    QVERIFY2(w->StatusBar1->currentMessage().startsWith(status),
             qPrintable(w->StatusBar1->currentMessage()));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// While it reads, the status bar shows the bytes read of all, then the rate and the time
// left; the Info button cancels it, and nothing goes into the pane (emptied when it began,
// as for every branch listing).
void ChecksumsWindowTest::progressAndCancel() {
    auto w = windowOn(data_);
    w->RichEdit1->setLines({"bleibt"});
    Gate gate;
    w->Branches->setAfterFolder(gate.AfterEachFolder());
    w->Checksums->trigger();
    QTRY_VERIFY(gate.reached >= 1);
    QVERIFY(w->Hashing());
    QVERIFY2(w->StatusBar1->currentMessage().startsWith("Prüfsummen: sucht die Dateien in "),
             qPrintable(w->StatusBar1->currentMessage()));

    // The worker's reports of the reading, as its timer sends them.
    const quint64 ticket = w->Branches->currentTicket();
    quint64 bytes = 0;
    Q_EMIT w->Branches->reading(ticket, bytes, 4000000000, 0, 10);
    QVERIFY2(w->StatusBar1->currentMessage().startsWith(
                 "Prüfsummen: 0 Bytes von 4,0 GB gelesen, 0 von 10 Dateien"),
             qPrintable(w->StatusBar1->currentMessage()));
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            bytes += 10000000;
            Q_EMIT w->Branches->reading(ticket, bytes, 4000000000, 1, 10);
            return w->StatusBar1->currentMessage().contains("/s - noch ");
        }(),
        10000);
    QVERIFY2(w->StatusBar1->currentMessage().endsWith(" - Abbrechen mit Info"),
             qPrintable(w->StatusBar1->currentMessage()));

    OnNextModal([&](QWidget*) { w->Form2->BitBtn1->click(); });
    w->BInfo->click();
    QVERIFY(!w->Hashing());
    QCOMPARE(w->StatusBar1->currentMessage(), QString("Prüfsummen abgebrochen."));
    gate.Open();
    QTRY_COMPARE(w->Branches->runningWalks(), 0);
    w->Branches->setAfterFolder({});
    QVERIFY(paneLines(*w).join("").isEmpty());
}

// The window starts in English when the program has an argument: the names of test
// functions given on the command line go to the test runner only.
int main(int argc, char** argv) {
    int appArgc = 1;
    QApplication app(appArgc, argv);
    ChecksumsWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ChecksumsWindowTest.moc"
