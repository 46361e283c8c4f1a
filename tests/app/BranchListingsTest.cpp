// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's listings of a branch, the folder summary, the tree's captions and the
// column copy: their lines on a small tree, and how running listings give way to new ones.

#include "BranchWorker.h"
#include "CliRun.h"
#include "FolderListingWorker.h"
#include "Gate.h"
#include "ModalHelper.h"
#include "TempTree.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TForm3.h"
#include "UnreadFoldersDialog.h"
#include "WindowTestHelpers.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

QString pathLine(const std::string& folder) {
    return "          <" + QString::fromStdString(folder) + ">";
}

// A window that shows no About box, with the tree on `branch` (its window made, so that
// paths can be selected without showing it).
std::unique_ptr<TForm1> windowOn(const std::string& branch) {
    auto w = std::make_unique<TForm1>();
    w->AboutOnFirstShow = false;
    w->ShellTree1->HandleNeeded();
    if (!branch.empty())
        w->ShellTree1->SetPath(branch);
    // The tree reads in the background: its folders are there once it is idle.
    if (!QTest::qWaitFor([&] { return w->ShellTree1->Idle(); }, 5000))
        qWarning("the tree's readings did not end");
    return w;
}

// Answers the next confirmation with OK (true) or Cancel and notes its question.
QPointer<QTimer> answer(TForm1& w, bool ok, QString* question = nullptr) {
    return OnNextModal([&w, ok, question](QWidget* modal) {
        QCOMPARE(modal, static_cast<QWidget*>(w.Form3));
        if (question)
            *question = w.Form3->Label1->text();
        (ok ? w.Form3->OKBtn : w.Form3->CancelBtn)->click();
    });
}

// Runs a branch command and waits until its lines are in the pane.
bool listed(TForm1& w, void (TForm1::*handler)(QObject*)) {
    QSignalSpy done(w.Branches, &listavo::BranchWorker::finished);
    (w.*handler)(nullptr);
    return done.wait(10000);
}

} // namespace

class BranchListingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void folderPaths();
    void namesAndHeaderOrder();
    void detailsAndHeaderOrder();
    void confirmationDeclined();
    void summaryTotalsAndCurrentFolder();
    void columnCycling();
    void outlineAndLineRemoval();
    void infoButtonStopsTheDescent();
    void secondListingCancelsFirst();
    void emptyBranch();
    void countsInWords_data();
    void countsInWords();
    void unreadableFoldersAreNamed();
    void exportOfTheBranch();
    void compareWithSnapshot();

private:
    std::unique_ptr<TempTree> tree_;
    std::string data_;
};

// Data: r1.txt (10 bytes), r2.dat (20), A/a1.txt (100), A/a2.dat (200), A/Sub/x.txt (5),
// B/b1.txt (12345), and .git/config (7), which no listing enters.
void BranchListingsTest::init() {
    listavo::StopFlag = false;
    tree_ = std::make_unique<TempTree>();
    const time_t t = LocalTime(2003, 2, 3, 7, 5, 9);
    tree_->file("Data/r1.txt", 10, t);
    tree_->file("Data/r2.dat", 20, t);
    tree_->file("Data/A/a1.txt", 100, t);
    tree_->file("Data/A/a2.dat", 200, t);
    tree_->file("Data/A/Sub/x.txt", 5, t);
    tree_->file("Data/B/b1.txt", 12345, t);
    tree_->file("Data/.git/config", 7, t);
    data_ = tree_->path("Data");
}

void BranchListingsTest::folderPaths() {
    auto w = windowOn(data_);
    QCOMPARE(w->ShellTree1->Path(), data_);
    w->RichEdit1->setText("old text");
    QVERIFY(listed(*w, &TForm1::DB5Click));
    // Each folder above its subfolders, subfolders in descending list order; no .git.
    const QString d = QString::fromStdString(data_);
    QCOMPARE(paneLines(*w), QStringList({d + "/", d + "/B/", d + "/A/", d + "/A/Sub/"}));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY2(w->StatusBar1->currentMessage().contains("4 Zeilen"),
             qPrintable(w->StatusBar1->currentMessage()));

    // The menu item runs the same listing.
    w->RichEdit1->clearText();
    QSignalSpy done(w->Branches, &listavo::BranchWorker::finished);
    w->menu20->trigger();
    QVERIFY(done.wait(10000));
    QCOMPARE(paneLines(*w).size(), 4);
}

void BranchListingsTest::namesAndHeaderOrder() {
    auto w = windowOn(data_);
    const QString d = QString::fromStdString(data_);
    const QStringList full = {d + "/r2.dat",   d + "/r1.txt",   d + "/B/b1.txt",
                              d + "/A/a2.dat", d + "/A/a1.txt", d + "/A/Sub/x.txt"};

    // Menu9Click: no question, no header, no busy cursor.
    w->RichEdit1->setText("old text");
    QVERIFY(listed(*w, &TForm1::Menu9Click));
    QCOMPARE(paneLines(*w), full);

    // Paths relative to the branch with the path option off.
    w->BPfad->click();
    QVERIFY(!w->menu14->isChecked());
    QVERIFY(listed(*w, &TForm1::Menu9Click));
    QCOMPARE(paneLines(*w),
             QStringList({"r2.dat", "r1.txt", "B/b1.txt", "A/a2.dat", "A/a1.txt", "A/Sub/x.txt"}));
    w->BPfad->click();

    // DB6Click: indent, question, then the date line above the path line of the current
    // folder; the mask still walks every folder.
    QVERIFY(w->FileListBox1.setFolder(tree_->path("Data/B")));
    w->Label2->setText("30");
    w->ComboBox2->setEditText("*.txt");
    QString question;
    answer(*w, true, &question);
    QVERIFY(listed(*w, &TForm1::DB6Click));
    QCOMPARE(question, QString("Diese Aktion kann etwas dauern !\nWirklich ausführen ?"));
    QCOMPARE(w->Form3->Tag, 0);
    const QStringList lines = paneLines(*w);
    QCOMPARE(lines.size(), 6);
    QVERIFY2(dateLine.match(lines[0]).hasMatch(), qPrintable(lines[0]));
    QCOMPARE(lines[1], pathLine(tree_->path("Data/B")));
    QCOMPARE(lines.mid(2),
             QStringList({d + "/r1.txt", d + "/B/b1.txt", d + "/A/a1.txt", d + "/A/Sub/x.txt"}));
    QCOMPARE(w->RichEdit1->firstLineIndent(), 30);
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // Without "Zeit und Pfad eintragen" no header.
    w->BStempel->click();
    answer(*w, true);
    QVERIFY(listed(*w, &TForm1::DB6Click));
    QCOMPARE(paneLines(*w).size(), 4);
}

void BranchListingsTest::detailsAndHeaderOrder() {
    auto w = windowOn(data_);
    QVERIFY(w->FileListBox1.setFolder(data_));
    answer(*w, true);
    QVERIFY(listed(*w, &TForm1::DB6aClick));
    const QStringList lines = paneLines(*w);
    QCOMPARE(lines.size(), 8);
    // List order of whole lines: the two header lines (ten blanks) first, the path line
    // ("<") before the date line (a digit), then the files by path.
    QCOMPARE(lines[0], pathLine(data_));
    QVERIFY2(dateLine.match(lines[1]).hasMatch(), qPrintable(lines[1]));
    const QString d = QString::fromStdString(data_);
    QStringList paths;
    for (const QString& l : lines.mid(2))
        paths << l.left(255).section(' ', 0, 0);
    QCOMPARE(paths, QStringList({d + "/A/a1.txt", d + "/A/a2.dat", d + "/A/Sub/x.txt",
                                 d + "/B/b1.txt", d + "/r1.txt", d + "/r2.dat"}));
    // The path filled to 255 columns, the dotted size ending in column 254.
    const QString r1 = d + "/r1.txt";
    QCOMPARE(lines[6], r1 + QString(252 - r1.size(), ' ') + "10 " + "  03.02.2003 07:05:08  A");
    QCOMPARE(lines[5].mid(248, 7), QString("12.345 "));
}

void BranchListingsTest::confirmationDeclined() {
    auto w = windowOn(data_);
    for (auto handler : {&TForm1::DB6Click, &TForm1::DB6aClick}) {
        w->RichEdit1->setText("kept");
        answer(*w, false);
        (w.get()->*handler)(nullptr);
        QCOMPARE(paneLines(*w), QStringList({"kept"}));
        QVERIFY(!w->Branches->isRunning());
        QCOMPARE(w->Form3->Tag, 0);
    }
    // The question follows the language.
    w->BSprache->click();
    QString question;
    answer(*w, false, &question);
    w->DB6Click(w->DB6);
    QCOMPARE(question,
             QString("Maybe you have a long waiting with this action !\nReally do it ??"));
}

void BranchListingsTest::summaryTotalsAndCurrentFolder() {
    tree_->dir("Leer/A");
    auto w = windowOn(data_);
    const std::string before = w->FileListBox1.folder();
    QVERIFY(before != data_);
    ClosedModal seen;
    CloseNextModal(seen);
    QSignalSpy done(w->Branches, &listavo::BranchWorker::finished);
    w->DB20->click();
    QVERIFY(done.wait(10000));
    QTRY_COMPARE(seen.text, QString("OK !"));
    QVERIFY(seen.messageBox);

    auto line = [](const std::string& folder, int bytes, int files) {
        QString l = QString::fromStdString(folder) + "/";
        l += QString(100 - l.size(), ' ') + QString::number(bytes);
        return l + QString(120 - l.size(), ' ') + "\t" + QString::number(files);
    };
    const QString header =
        "Verzeichnisname" + QString(85, ' ') + "Bytes" + QString(19, ' ') + "\tDateien";
    QCOMPARE(header.size(), 132);
    QCOMPARE(paneLines(*w), QStringList({header, line(data_, 30, 2), line(data_ + "/B", 12345, 1),
                                         line(data_ + "/A", 300, 2), line(data_ + "/A/Sub", 5, 1),
                                         "", "Files: 6", "Bytes: 12680"}));
    QVERIFY(w->RichEdit1->paneFont().fixedPitch());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The current folder is the last one summed: the branch root.
    QCOMPARE(w->FileListBox1.folder(), data_);
    QCOMPARE(int(w->FileListBox1.names().size()), 2);

    // A branch without files: the folder and its empty subfolder, totals 0.
    w->ShellTree1->SetPath(tree_->path("Leer"));
    QTRY_COMPARE(w->ShellTree1->Path(), tree_->path("Leer"));
    seen = ClosedModal();
    CloseNextModal(seen);
    QVERIFY(listed(*w, &TForm1::DB20Click));
    QCOMPARE(paneLines(*w),
             QStringList({header, line(tree_->path("Leer"), 0, 0),
                          line(tree_->path("Leer/A"), 0, 0), "", "Files: 0", "Bytes: 0"}));
    QTRY_COMPARE(seen.text, QString("OK !"));
}

void BranchListingsTest::columnCycling() {
    TempTree t;
    t.file("a.txt", 12, LocalTime(2003, 2, 3, 7, 5, 9));
    t.file("B.txt", 2000, LocalTime(2010, 6, 1, 0, 0, 0));
    t.file("c.txt", 1234567, LocalTime(2020, 12, 31, 10, 15, 7));
    t.mode("c.txt", 0444);
    auto w = windowOn("");
    QVERIFY(w->FileListBox1.setFolder(t.root()));
    QCOMPARE(w->B30->text(), QString());

    const QList<QStringList> expected = {
        {"c.txt", "B.txt", "a.txt"},
        {"1.234.567", "2.000", "12"},
        {"31.12.2020 10:15:06", "01.06.2010 00:00:00", "03.02.2003 07:05:08"},
        {"AR", "A", "A"},
        {"c.txt", "B.txt", "a.txt"}};
    const QStringList captions = {"2", "3", "4", "1", "2"};
    for (int i = 0; i < 5; ++i) {
        QGuiApplication::clipboard()->clear();
        w->B30->click();
        QCOMPARE(w->B30->text(), captions[i]);
        QTRY_VERIFY(!w->FolderListings->isRunning());
        QCOMPARE(paneLines(*w), expected[i]);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected[i].join('\n'));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
}

void BranchListingsTest::outlineAndLineRemoval() {
    TempTree t;
    for (const char* d : {"Top/A/Deep", "Top/A/u**", "Top/B", "Top/u**", "Top/ "})
        t.dir(d);
    auto w = windowOn("");
    w->ShellTree1->SetRootUsePIDL(false);
    w->ShellTree1->SetRootDir(t.path("Top"));
    QTRY_VERIFY(w->ShellTree1->Idle());
    QVERIFY(w->ShellTree1->RootNode());
    const QString root = QString::fromStdString(w->ShellTree1->RootNode()->Text());

    // The nodes the tree holds now: the root and its children. "\tu**" and "\t " go.
    w->DB21Click(w->DB21);
    QCOMPARE(paneLines(*w), QStringList({root, "\tA", "\tB"}));

    // With "Alles öffnen bei Tree" the whole tree is opened first, step by step.
    w->BAlles->click();
    QVERIFY(w->Alles->isChecked());
    w->RichEdit1->clearText();
    w->DB21->click();
    const QStringList all = {root, "\tA", "\t\tDeep", "\t\tu**", "\tB"};
    QTRY_COMPARE(paneLines(*w), all);
    QVERIFY(w->StatusBar1->currentMessage().contains("5 Zeilen"));
}

void BranchListingsTest::infoButtonStopsTheDescent() {
    TempTree t;
    t.file("Wide/r.txt");
    for (int i = 0; i < 30; ++i)
        t.file("Wide/S" + QString::number(i).rightJustified(2, '0').toStdString() + "/f.txt");
    auto w = windowOn(t.path("Wide"));
    w->Branches->setProgressInterval(1);
    Gate gate;
    w->Branches->setAfterFolder(gate.AfterEachFolder());

    QSignalSpy done(w->Branches, &listavo::BranchWorker::finished);
    w->Menu9Click(w->Menu9);
    QTRY_VERIFY(gate.reached >= 1);
    // The window answers meanwhile: progress in the status bar.
    QTRY_VERIFY2(w->StatusBar1->currentMessage().contains("bisher 1 Ordner"),
                 qPrintable(w->StatusBar1->currentMessage()));

    bool aboutShown = false;
    OnNextModal([&](QWidget* modal) {
        aboutShown = modal == w->Form2;
        QVERIFY(w->StopFlag.load());
        // The walk goes on while the box is up: a walk that gets nothing from the disk for a
        // moment after the click counts as stuck and ends without its lines.
        gate.Open();
        w->Form2->BitBtn1->click();
    });
    w->BInfo->click();
    QVERIFY(aboutShown);
    QVERIFY(done.wait(10000));

    // The folders entered before the flag went up are listed; no further one was entered.
    const QStringList lines = paneLines(*w);
    QCOMPARE(lines.first(), QString::fromStdString(t.path("Wide/r.txt")));
    QVERIFY2(lines.size() < 10, qPrintable(QString::number(lines.size())));
    QVERIFY(w->StopFlag.load());
    // It does not pass for complete: the status and the button at its right say how many
    // folders it left out, and the button's box says why.
    const quint64 leftOut = 31 - quint64(lines.size());
    const QString status = w->StatusBar1->currentMessage();
    QVERIFY2(status.startsWith("Abgebrochen: ") &&
                 status.contains(QString(" - %1 Ordner nicht gelesen").arg(leftOut)),
             qPrintable(status));
    QVERIFY(!w->BUnread->isHidden());
    QCOMPARE(w->BUnread->text(), QString::number(leftOut));
    // The button says it too, after the status line has given way to a hint.
    QCOMPARE(w->BUnread->statusTip(), QString("Abgebrochen: %1 Ordner nicht gelesen").arg(leftOut));
    QString heading;
    bool listShown = true;
    OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<UnreadFoldersDialog*>(modal);
        QVERIFY(box);
        heading = box->Label1->text();
        listShown = !box->List->isHidden();
        box->CloseButton->click();
    });
    w->BUnread->click();
    QCOMPARE(heading, QString::fromUtf8("Die letzte Liste wurde mit dem Info-Knopf abgebrochen "
                                        "und ist unvollständig: %1 Ordner nicht gelesen.")
                          .arg(leftOut));
    QVERIFY(!listShown);

    // The next name listing lowers the flag and lists everything.
    w->Branches->setAfterFolder({});
    QVERIFY(listed(*w, &TForm1::Menu9Click));
    QCOMPARE(paneLines(*w).size(), 31);
    QVERIFY(!w->StopFlag.load());
    QVERIFY(w->StatusBar1->currentMessage().startsWith("Fertig: 31 Zeilen"));
    QVERIFY(w->BUnread->isHidden());
}

void BranchListingsTest::secondListingCancelsFirst() {
    auto w = windowOn(data_);
    QVERIFY(w->FileListBox1.setFolder(data_));
    for (int second = 0; second < 2; ++second) {
        Gate gate;
        w->Branches->setAfterFolder(gate.AfterEachFolder());
        answer(*w, true);
        w->DB6aClick(w->DB6a);
        QTRY_VERIFY(gate.reached >= 1);
        QVERIFY(w->Branches->isRunning());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        w->Branches->setAfterFolder({});

        QStringList expected;
        if (second == 0) {
            // Another branch listing.
            QVERIFY(listed(*w, &TForm1::DB5Click));
            expected = paneLines(*w);
            QCOMPARE(expected.size(), 4);
        } else {
            // A listing of the current folder.
            w->DB1Click(w->DB1);
            QTRY_VERIFY(!w->FolderListings->isRunning());
            expected = paneLines(*w);
            QCOMPARE(expected.mid(2), QStringList({"r2.dat", "r1.txt"}));
        }
        // The first walk ends; nothing of it reaches the pane.
        gate.Open();
        QTRY_COMPARE(w->Branches->runningWalks(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(paneLines(*w), expected);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
}

void BranchListingsTest::emptyBranch() {
    auto w = windowOn("");
    // "Computer" has no folder of its own.
    w->ShellTree1->SetRootPIDL(PIDL_DRIVES);
    QCOMPARE(w->ShellTree1->Path(), std::string());
    int modals = 0;
    const QPointer<QTimer> watch = OnNextModal([&](QWidget* modal) {
        ++modals;
        modal->close();
    });
    for (auto handler : {&TForm1::DB5Click, &TForm1::Menu9Click, &TForm1::DB6Click,
                         &TForm1::DB6aClick, &TForm1::DB20Click}) {
        w->RichEdit1->setText("kept");
        w->StatusBar1->clearMessage();
        (w.get()->*handler)(nullptr);
        QVERIFY(!w->Branches->isRunning());
        QCOMPARE(paneLines(*w), QStringList({"kept"}));
        QVERIFY2(w->StatusBar1->currentMessage().contains("nichts eingelesen"),
                 qPrintable(w->StatusBar1->currentMessage()));
    }
    delete watch.data();
    QCOMPARE(modals, 0);
}

// The status bar's counts at the end of a listing: singular for one, in either language.
void BranchListingsTest::countsInWords_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("message");
    QTest::newRow("one") << 1 << false << "Fertig: 1 Zeile, 1 Ordner, 1 Datei";
    QTest::newRow("two") << 2 << false << "Fertig: 2 Zeilen, 1 Ordner, 2 Dateien";
    QTest::newRow("one, English") << 1 << true << "Done: 1 line, 1 folder, 1 file";
    QTest::newRow("two, English") << 2 << true << "Done: 2 lines, 1 folder, 2 files";
}

void BranchListingsTest::countsInWords() {
    QFETCH(int, files);
    QFETCH(bool, english);
    QFETCH(QString, message);
    TempTree t;
    for (int i = 0; i < files; ++i)
        t.file("One/f" + std::to_string(i));
    auto w = windowOn(t.path("One"));
    if (english)
        w->BSprache->click();
    QVERIFY(listed(*w, &TForm1::Menu9Click));
    QCOMPARE(w->StatusBar1->currentMessage(), message);
    QVERIFY(w->BUnread->isHidden());
}

// A folder the listing cannot read lists as empty, and the window says so: the count in
// the status bar, the folders with their reasons behind the status bar's button; the same
// for files whose details cannot be read. Root reads
// every folder: as root (CI) the test runs again in a process of its own as the user
// nobody, through setpriv, and passes when that run passed.
void BranchListingsTest::unreadableFoldersAreNamed() {
    if (::geteuid() == 0) {
        QVERIFY2(std::system("command -v setpriv >/dev/null") == 0,
                 "setpriv (util-linux) is needed to give up root");
        const CliResult run = RunSelfAsNobody("unreadableFoldersAreNamed", "HOME=/tmp");
        QVERIFY2(run.code == 0, run.out.c_str());
        QVERIFY2(run.out.find("PASS   : BranchListingsTest::unreadableFoldersAreNamed()") !=
                     std::string::npos,
                 run.out.c_str());
        return;
    }
    tree_->dir("Data/B/closed");
    tree_->mode("Data/B/closed", 0);
    tree_->mode("Data/A", 0311); // may be entered, not read
    auto w = windowOn(data_);
    QVERIFY(listed(*w, &TForm1::DB5Click));
    const QString d = QString::fromStdString(data_);
    QCOMPARE(paneLines(*w), QStringList({d + "/", d + "/B/"}));
    QVERIFY2(w->StatusBar1->currentMessage().endsWith(" - 2 Ordner konnten nicht gelesen werden"),
             qPrintable(w->StatusBar1->currentMessage()));
    QVERIFY(!w->BUnread->isHidden());
    QCOMPARE(w->BUnread->text(), QString("2"));

    // The button opens the list: each folder with the reason, in the listing's order.
    QString shownList;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<UnreadFoldersDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Nicht gelesene Ordner"));
        shownList = dialog->List->toPlainText();
        dialog->CopyButton->click();
        dialog->CloseButton->click();
    });
    w->BUnread->click();
    // The reasons in the interface's language.
    QCOMPARE(shownList, d + "/B/closed: Keine Berechtigung\n" + d + "/A: Keine Berechtigung\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), shownList);

    // The message and the list follow the language; one folder is one.
    tree_->mode("Data/A", 0755);
    w->BSprache->click();
    QVERIFY(listed(*w, &TForm1::Menu9Click));
    QVERIFY2(w->StatusBar1->currentMessage().endsWith(" - 1 folder could not be read"),
             qPrintable(w->StatusBar1->currentMessage()));
    QCOMPARE(w->BUnread->text(), QString("1"));

    // The next listing starts without them.
    tree_->mode("Data/B/closed", 0755);
    QVERIFY(listed(*w, &TForm1::DB5Click));
    QVERIFY(w->BUnread->isHidden());
    QVERIFY(w->UnreadFolders.empty());
    QVERIFY(!w->StatusBar1->currentMessage().contains("read"));

    // A folder that may be read but not searched: a listing of its files' details leaves
    // them out, and the status bar says so.
    tree_->file("Data/shut/s.txt");
    tree_->mode("Data/shut", 0644);
    QVERIFY(w->FileListBox1.setFolder(data_ + "/shut"));
    w->DB12Click();
    QTRY_VERIFY(!w->FolderListings->isRunning());
    QCOMPARE(w->StatusBar1->currentMessage(),
             QString("The details of 1 file could not be read; they are left out: "
                     "Permission denied"));
    QVERIFY(!paneLines(*w).join('\n').contains("s.txt"));
}

// Answers the next file dialog with `file` and returns the name it proposed.
QString exportThrough(MenuItem* item, const QString& file) {
    QString proposed;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        if (auto* field = dialog->findChild<QLineEdit*>("fileNameEdit"))
            proposed = field->text();
        dialog->selectFile(file);
        if (auto* field = dialog->findChild<QLineEdit*>("fileNameEdit"))
            field->setText(file);
        static_cast<QDialog*>(dialog)->accept(); // accept() is protected in QFileDialog
    });
    item->trigger();
    return proposed;
}

QByteArray fileText(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file menu's exports: a save dialog, the walk on the worker, the file whole at the end,
// the pane as it was. Info cancels an export, and the cancelled one leaves no file.
void BranchListingsTest::exportOfTheBranch() {
    auto w = windowOn(data_);
    w->RichEdit1->setLines({"bleibt"});
    const QString out = QString::fromStdString(tree_->root());

    QCOMPARE(exportThrough(w->ExportJson, out + "/data.json"), QString("Data.json"));
    QVERIFY(w->Exporting());
    QTRY_VERIFY(!w->Exporting());
    const QByteArray json = fileText(out + "/data.json");
    QVERIFY2(json.startsWith("{\"format\":\"listavo-export\""), json.left(200).constData());
    for (const char* path : {"\"path\":\"A/Sub/x.txt\"", "\"path\":\"B/b1.txt\"",
                             "\"path\":\".\",\"type\":\"folder\""})
        QVERIFY2(json.contains(path), path);
    QVERIFY(json.contains("\"status\":\"completed\""));
    QCOMPARE(paneLines(*w), QStringList({"bleibt"}));
    QVERIFY2(w->StatusBar1->currentMessage().startsWith("Exportiert: 5 Ordner, 6 Dateien nach "),
             qPrintable(w->StatusBar1->currentMessage()));

    exportThrough(w->ExportCsv, out + "/data.csv");
    QTRY_VERIFY(!w->Exporting());
    QVERIFY(fileText(out + "/data.csv").startsWith("path,type,size,mtime,"));

    // The web page: its dialog proposes .html; the page ends with the walk's status.
    QCOMPARE(exportThrough(w->ExportHtml, out + "/data.html"), QString("Data.html"));
    QTRY_VERIFY(!w->Exporting());
    const QByteArray page = fileText(out + "/data.html");
    QVERIFY2(page.startsWith("<!DOCTYPE html>"), page.left(200).constData());
    QVERIFY(page.contains("\"x.txt\","));
    QVERIFY(page.contains("\"status\":\"completed\""));
    QVERIFY(page.trimmed().endsWith("</html>"));
    // Its own texts in the interface's language.
    QVERIFY(page.contains("<html lang=\"de\">"));
    QVERIFY(page.contains(QString::fromUtf8("Größe (Bytes)").toUtf8()));

    // Cancelled while it walks: no file, nothing half-written beside it.
    Gate gate;
    w->Branches->setAfterFolder(gate.AfterEachFolder());
    exportThrough(w->ExportJson, out + "/cut.json");
    QTRY_VERIFY(gate.reached >= 1);
    OnNextModal([&](QWidget*) { w->Form2->BitBtn1->click(); });
    w->BInfo->click();
    QVERIFY(!w->Exporting());
    QVERIFY2(w->StatusBar1->currentMessage().startsWith("Export abgebrochen"),
             qPrintable(w->StatusBar1->currentMessage()));
    gate.Open();
    QTRY_COMPARE(w->Branches->runningWalks(), 0);
    w->Branches->setAfterFolder({});
    const QStringList left =
        QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(left, QStringList({"data.csv", "data.html", "data.json"}));
}

// A snapshot saved from the file menu, the branch changed, then compared: what changed goes
// into the pane, in list order, with the totals; a file that is no snapshot is refused.
void BranchListingsTest::compareWithSnapshot() {
    auto w = windowOn(data_);
    const QString snap = QString::fromStdString(tree_->root()) + "/snap.json";
    exportThrough(w->SaveSnapshot, snap);
    QTRY_VERIFY(!w->Exporting());
    QVERIFY(QFile::exists(snap));

    tree_->file("Data/r1.txt", 15);
    tree_->file("Data/new.txt", 1);
    QVERIFY(std::filesystem::remove(tree_->path("Data/B/b1.txt")));
    // The snapshot is compared with its own folder, wherever the tree stands; the first
    // line names both sides.
    w->ShellTree1->SetPath(tree_->path("Data/A"));
    QTRY_VERIFY(w->ShellTree1->Idle());
    QSignalSpy done(w->Branches, &listavo::BranchWorker::finished);
    exportThrough(w->CompareSnapshot, snap);
    QVERIFY(done.wait(10000));
    QStringList lines = paneLines(*w);
    QCOMPARE(lines.size(), 5);
    const QRegularExpression sides(
        "^Vergleich: Snapshot " + QRegularExpression::escape(snap) + " \\(Ordner " +
        QRegularExpression::escape(QString::fromStdString(data_)) +
        ", Stand \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\) mit Ordner " +
        QRegularExpression::escape(QString::fromStdString(data_)) + " jetzt$");
    QVERIFY2(sides.match(lines[0]).hasMatch(), qPrintable(lines[0]));
    QCOMPARE(lines[1], QString("- B/b1.txt"));
    QCOMPARE(lines[2], QString("+ new.txt"));
    // In the interface's language.
    QVERIFY2(lines[3].startsWith(QString::fromUtf8("~ r1.txt Größe 10 → 15, Zeit ")),
             qPrintable(lines[3]));
    QCOMPARE(lines[4], QString::fromUtf8("1 neu, 1 weg, 1 geändert"));
    QCOMPARE(w->StatusBar1->currentMessage(),
             QString::fromUtf8("Vergleich: 1 neu, 1 weg, 1 geändert - %1 mit %2")
                 .arg(snap, QString::fromStdString(data_)));
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // Asked for, the folder selected in the tree takes the snapshot's folder's place.
    exportThrough(w->CompareHere, snap);
    QVERIFY(done.wait(10000));
    lines = paneLines(*w);
    QVERIFY2(lines[0].endsWith(" mit Ordner " + QString::fromStdString(tree_->path("Data/A")) +
                               " jetzt"),
             qPrintable(lines[0]));
    QVERIFY(lines.contains("+ a1.txt"));
    QVERIFY(lines.contains("- A/a1.txt"));
    QVERIFY2(w->StatusBar1->currentMessage().endsWith(
                 " mit " + QString::fromStdString(tree_->path("Data/A"))),
             qPrintable(w->StatusBar1->currentMessage()));

    // In English as the command line writes it, after the line that names the sides.
    w->BSprache->click();
    exportThrough(w->CompareSnapshot, snap);
    QVERIFY(done.wait(10000));
    lines = paneLines(*w);
    QVERIFY2(lines[0].startsWith("Compare: snapshot " + snap + " (folder "), qPrintable(lines[0]));
    QVERIFY2(lines[3].startsWith(QString::fromUtf8("~ r1.txt size 10 → 15, time ")),
             qPrintable(lines[3]));
    QCOMPARE(lines[4], QString("1 new, 1 gone, 1 changed"));
    QVERIFY2(w->StatusBar1->currentMessage().startsWith("Compared: 1 new, 1 gone, 1 changed - "),
             qPrintable(w->StatusBar1->currentMessage()));
    w->BSprache->click();

    // Not a snapshot: a message naming the file, and the pane stays empty.
    const QString other = QString::fromStdString(tree_->path("Data/r2.dat"));
    QString warned;
    exportThrough(w->CompareSnapshot, other);
    OnNextModal([&](QWidget* modal) {
        warned = static_cast<QMessageBox*>(modal)->text();
        modal->close();
    });
    QVERIFY(done.wait(10000));
    QTRY_VERIFY(!warned.isEmpty());
    QVERIFY2(warned.startsWith("Kein Vergleich: ") && warned.contains("r2.dat"),
             qPrintable(warned));
    QVERIFY(paneLines(*w).join("").isEmpty());
}

// The window starts in English when the program has an argument: the names of test
// functions given on the command line go to the test runner only.
int main(int argc, char** argv) {
    int appArgc = 1;
    QApplication app(appArgc, argv);
    BranchListingsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "BranchListingsTest.moc"
