// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderListingWorker.h"
#include "HintTracker.h"
#include "ModalHelper.h"
#include "SettingsStore.h"
#include "TempTree.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TForm4.h"
#include "WindowTestHelpers.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace {

// The name-and-size column at width 50: blanks up to the size, which ends in column 49.
QString column50(const QString& name, const QString& size) {
    return name + QString(49 - name.size() - size.size(), ' ') + size + ' ';
}

} // namespace

// The listings of the working folder in the main window: names, sizes, times, details, the
// header, the font and indent rules, decimal numbers.
class FolderListingsWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void listingsOfWorkingFolder();
    void namesListing();
    void sizesListingAndWidth();
    void timesListing();
    void detailsListing();
    void noHeaderWhenOptionOff();
    void fontAndIndentRules();
    void badIndentLeavesPane();
    void numbersAreDecimal_data();
    void numbersAreDecimal();

private:
    // a.txt 12 bytes, B.txt 2000, c.txt 1234567 read-only, abcdefghij.txt 5.
    std::unique_ptr<TempTree> tree_;
};

void FolderListingsWindowTest::init() {
    tree_ = sampleFolder();
}

void FolderListingsWindowTest::listingsOfWorkingFolder() {
    const QString before = QDir::currentPath();
    QVERIFY(::chdir(tree_->root().c_str()) == 0);
    auto w = quietWindow();
    QVERIFY(::chdir(before.toLocal8Bit().constData()) == 0);
    QCOMPARE(QString::fromStdString(w->FileListBox1.folder()),
             QFileInfo(QString::fromStdString(tree_->root())).canonicalFilePath());
    w->DB1Click(w->DB1);
    QVERIFY(listed(*w));
    QCOMPARE(paneLines(*w).mid(2), QStringList({"c.txt", "B.txt", "abcdefghij.txt", "a.txt"}));
}

void FolderListingsWindowTest::namesListing() {
    auto w = quietWindow();
    QVERIFY(w->FileListBox1.setFolder(tree_->root()));
    w->RichEdit1->setText("old text");
    w->DB1->click();
    QVERIFY(listed(*w));
    const QStringList lines = paneLines(*w);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], "          <" + QString::fromStdString(tree_->root()) + ">");
    QVERIFY2(dateLine.match(lines[1]).hasMatch(), qPrintable(lines[1]));
    // Descending list order, letter case ignored; no folders.
    QCOMPARE(lines.mid(2), QStringList({"c.txt", "B.txt", "abcdefghij.txt", "a.txt"}));
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // The menu item runs the same listing.
    w->RichEdit1->setText("old text");
    w->menu10->trigger();
    QVERIFY(listed(*w));
    QCOMPARE(paneLines(*w).mid(2), lines.mid(2));
}

void FolderListingsWindowTest::sizesListingAndWidth() {
    auto w = quietWindow();
    QVERIFY(w->FileListBox1.setFolder(tree_->root()));
    w->DB12->click();
    QVERIFY(listed(*w));
    QStringList lines = paneLines(*w);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], "          <" + QString::fromStdString(tree_->root()) + ">");
    QVERIFY(dateLine.match(lines[1]).hasMatch());
    QCOMPARE(lines.mid(2), QStringList({column50("c.txt", "1.234.567"), column50("B.txt", "2.000"),
                                        column50("abcdefghij.txt", "5"), column50("a.txt", "12")}));
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // The width comes from "1.Tab bei".
    w->ComboBox1->setEditText("10");
    w->Menu19->trigger();
    QVERIFY(listed(*w));
    lines = paneLines(*w);
    QCOMPARE(lines[4], QString("abcdefghij.t5t"));
    QCOMPARE(lines[5], QString("a.txt  12 "));
}

void FolderListingsWindowTest::timesListing() {
    auto w = quietWindow();
    QVERIFY(w->FileListBox1.setFolder(tree_->root()));
    w->DB13->click();
    QVERIFY(listed(*w));
    const QStringList lines = paneLines(*w);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], "          <" + QString::fromStdString(tree_->root()) + ">");
    QVERIFY(dateLine.match(lines[1]).hasMatch());
    // Odd seconds go down to the even second; midnight is written out.
    QCOMPARE(lines.mid(2), QStringList({column50("c.txt", "1.234.567") + "31.12.2020 10:15:06",
                                        column50("B.txt", "2.000") + "01.06.2010 00:00:00",
                                        column50("abcdefghij.txt", "5") + "02.01.2021 03:04:06",
                                        column50("a.txt", "12") + "03.02.2003 07:05:08"}));
}

void FolderListingsWindowTest::detailsListing() {
    auto w = quietWindow();
    QVERIFY(w->FileListBox1.setFolder(tree_->root()));
    w->DB14->click();
    QVERIFY(listed(*w));
    const QStringList lines = paneLines(*w);
    QCOMPARE(lines.size(), 6);
    // The header stands at the end.
    QCOMPARE(lines.mid(0, 4),
             QStringList({column50("c.txt", "1.234.567") + "  31.12.2020 10:15:06  AR",
                          column50("B.txt", "2.000") + "  01.06.2010 00:00:00  A",
                          column50("abcdefghij.txt", "5") + "  02.01.2021 03:04:06  A",
                          column50("a.txt", "12") + "  03.02.2003 07:05:08  A"}));
    QCOMPARE(lines[4], "          <" + QString::fromStdString(tree_->root()) + ">");
    QVERIFY(dateLine.match(lines[5]).hasMatch());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // The menu item runs the same listing.
    w->RichEdit1->setText("old text");
    w->menu21->trigger();
    QVERIFY(listed(*w));
    QCOMPARE(paneLines(*w).mid(0, 5), lines.mid(0, 5));
}

void FolderListingsWindowTest::noHeaderWhenOptionOff() {
    auto w = quietWindow();
    QVERIFY(w->FileListBox1.setFolder(tree_->root()));
    w->BStempel->click();
    QVERIFY(!w->ZeitPfad->isChecked());
    w->DB13Click(w->DB13);
    QVERIFY(listed(*w));
    QCOMPARE(paneLines(*w).size(), 4);
    QVERIFY(paneLines(*w)[0].startsWith("c.txt"));
    w->DB14Click(w->DB14);
    QVERIFY(listed(*w));
    QCOMPARE(paneLines(*w).size(), 4);
    QVERIFY(paneLines(*w)[3].startsWith("a.txt"));
    // An empty folder gives an empty pane.
    TempTree empty;
    QVERIFY(w->FileListBox1.setFolder(empty.root()));
    w->DB1Click(w->DB1);
    QVERIFY(listed(*w));
    QCOMPARE(w->RichEdit1->lineCount(), 0);
}

void FolderListingsWindowTest::fontAndIndentRules() {
    auto w = quietWindow();
    QVERIFY(w->FileListBox1.setFolder(tree_->root()));
    TextPane* pane = w->RichEdit1;
    const QFontMetricsF startMetrics(pane->paneFont());
    QCOMPARE(startMetrics.horizontalAdvance('i'), startMetrics.horizontalAdvance('W'));

    QFont proportional("MS Sans Serif", 14);
    auto isFixed = [](const QFont& f) {
        const QFontMetricsF m(f);
        return m.horizontalAdvance('i') == m.horizontalAdvance('W');
    };
    w->Label2->setText("30");

    // Names: indent, font kept.
    pane->setPaneFont(proportional);
    w->DB1Click(w->DB1);
    QCOMPARE(pane->firstLineIndent(), 30);
    QVERIFY(!isFixed(pane->paneFont()));

    // Sizes and times: indent and the fixed-pitch font, its size kept.
    for (auto listing : {&TForm1::DB12Click, &TForm1::DB13Click}) {
        pane->setPaneFont(proportional);
        pane->setFirstLineIndent(0);
        (w.get()->*listing)(nullptr);
        QCOMPARE(pane->firstLineIndent(), 30);
        QVERIFY(isFixed(pane->paneFont()));
        QCOMPARE(pane->paneFont().pointSize(), 14);
    }

    // Details: the fixed-pitch font, the indent as it was.
    pane->setPaneFont(proportional);
    pane->setFirstLineIndent(0);
    w->DB14Click(w->DB14);
    QCOMPARE(pane->firstLineIndent(), 0);
    QVERIFY(isFixed(pane->paneFont()));

    // Negative indents are whole numbers too.
    w->Label2->setText("-10");
    w->DB1Click(w->DB1);
    QCOMPARE(pane->firstLineIndent(), -10);
}

void FolderListingsWindowTest::badIndentLeavesPane() {
    auto w = quietWindow();
    QVERIFY(w->FileListBox1.setFolder(tree_->root()));
    w->Label2->setText("3a");
    w->RichEdit1->setLines({"kept 1", "kept 2"});
    w->RichEdit1->setFirstLineIndent(12);
    const QFont fontBefore = w->RichEdit1->paneFont();

    for (SpeedButton* b : {w->DB1, w->DB12, w->DB13}) {
        ClosedModal seen;
        CloseNextModal(seen);
        b->click();
        QVERIFY(seen.messageBox);
        QVERIFY2(seen.text.contains("3a"), qPrintable(seen.text));
        QCOMPARE(paneLines(*w), QStringList({"kept 1", "kept 2"}));
        QCOMPARE(w->RichEdit1->firstLineIndent(), 12);
        QCOMPARE(w->RichEdit1->paneFont(), fontBefore);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // The details listing does not use the indent and lists as usual.
    w->DB14Click(w->DB14);
    QVERIFY(listed(*w));
    QCOMPARE(paneLines(*w).size(), 6);

    // Beyond 32 bits is no platform integer either.
    w->Label2->setText("99999999999");
    bool reported = false;
    OnNextModal([&](QWidget* modal) {
        reported = true;
        modal->close();
    });
    w->DB1Click(w->DB1);
    QVERIFY(reported);
}

// "1.Tab bei" and the page indent are read as decimal digits with an optional sign: a
// leading zero is no octal, and "0x10" is no number at all.
void FolderListingsWindowTest::numbersAreDecimal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1: not a number
    QTest::newRow("leading zero") << "010" << 10;
    QTest::newRow("no octal digits") << "09" << 9;
    QTest::newRow("plus sign") << "+20" << 20;
    QTest::newRow("hexadecimal") << "0x10" << -1;
}

void FolderListingsWindowTest::numbersAreDecimal() {
    QFETCH(QString, text);
    QFETCH(int, value);
    auto w = quietWindow();
    QVERIFY(w->FileListBox1.setFolder(tree_->root()));

    // The width of the name-and-size column: a.txt (12 bytes) filled to `value` characters.
    w->ComboBox1->setEditText(text);
    QCOMPARE(w->ComboBox1->currentText(), value < 0 ? QString("50") : text);
    w->DB12->click();
    QVERIFY(listed(*w));
    const int width = value < 0 ? 50 : value;
    QCOMPARE(paneLines(*w).last(), "a.txt" + QString(width - 8, ' ') + "12 ");

    // The page indent, as the options dialog leaves it in Label2.
    w->Label2->setText(text);
    bool reported = false;
    if (value < 0)
        OnNextModal([&](QWidget* modal) {
            reported = true;
            modal->close();
        });
    w->RichEdit1->setFirstLineIndent(3);
    w->DB1Click(w->DB1);
    QCOMPARE(reported, value < 0);
    QCOMPARE(w->RichEdit1->firstLineIndent(), value < 0 ? 3 : value);
}

QTEST_MAIN(FolderListingsWindowTest)
#include "FolderListingsWindowTest.moc"
