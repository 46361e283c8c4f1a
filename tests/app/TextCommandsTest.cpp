// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands on the whole text: save, print, copy, undo, count, font,
// help and sort, driven through the window's buttons and menu items.

#include "HelpWindow.h"
#include "ModalHelper.h"
#include "PaneJobs.h"
#include "TempTree.h"
#include "TForm1.h"

#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace {

std::unique_ptr<TForm1> quietWindow() {
    auto w = std::make_unique<TForm1>();
    w->AboutOnFirstShow = false;
    // Run with arguments (test functions named), the window starts in English.
    if (w->menu15->Tag == 1)
        w->menu15Click(w->menu15);
    return w;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs a command that opens the save dialog, answers it with `name` and returns what the
// dialog showed: its title, filters and default suffix. Where the dialog asks whether to
// replace an existing file, the answer is Yes (`replace`) or No, which leaves the dialog
// open, and then Cancel; the question's text is added to what it returns.
QStringList saveThroughDialog(TForm1& w, const QString& name, bool replace = true) {
    QStringList seen;
    OnNextModal([&seen, name, replace](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        seen << dialog->windowTitle() << dialog->nameFilters().join('|') << dialog->defaultSuffix()
             << (dialog->testOption(QFileDialog::DontConfirmOverwrite) ? "no prompt" : "prompt");
        // The name as typed into the name field (selectFile leaves a focused field alone).
        dialog->selectFile(name);
        if (auto* field = dialog->findChild<QLineEdit*>("fileNameEdit"))
            field->setText(name);
        QPointer<QFileDialog> open = dialog;
        QString target = name;
        if (QFileInfo(target).suffix().isEmpty())
            target += ".txt";
        if (QFileInfo::exists(target))
            OnNextModal([&seen, replace](QWidget* question) {
                auto* box = qobject_cast<QMessageBox*>(question);
                QVERIFY(box && box->button(QMessageBox::Yes));
                seen << box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
        static_cast<QDialog*>(dialog)->accept(); // accept() is protected in QFileDialog
        if (open && open->isVisible())
            static_cast<QDialog*>(open.data())->reject();
    });
    w.BSpeichern->click();
    return seen;
}

// pdftotext's output of a PDF, with or without its word boxes.
QString pdfText(const QString& pdf, const QString& mode) {
    QProcess p;
    p.start("pdftotext", {mode, pdf, "-"});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The box, in points from the page's top left, of the first word on the first page.
QRectF firstWordBox(const QString& pdf) {
    static const QRegularExpression word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)")re");
    const auto m = word.match(pdfText(pdf, "-bbox"));
    if (!m.hasMatch())
        return {};
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

// The lowest bottom edge of a word on any page, in points from its page's top.
double lowestWordBottom(const QString& pdf) {
    static const QRegularExpression word(R"re(<word [^>]*yMax="([0-9.]+)")re");
    double lowest = -1;
    for (auto it = word.globalMatch(pdfText(pdf, "-bbox")); it.hasNext();)
        lowest = qMax(lowest, it.next().captured(1).toDouble());
    return lowest;
}

QString pdfInfo(const QString& pdf, const QString& field) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    if (!p.waitForFinished(30000))
        return {};
    const QRegularExpression line("^" + field + R"(:\s*(.*)$)",
                                  QRegularExpression::MultilineOption);
    const auto m = line.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace

class TextCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void saveReplacesExistingFile();
    void saveFailureKeepsOldFile();
    void saveAgainOffersLastFolderAndName();
    void nothingOfClosedSaveDialogStays();
    void printToPdf();
    void printCancelledByEsc();
    void copyAllKeepsSelection();
    void copyLongTextOnWorker();
    void undoGoesToFocusedControl();
    void countLines_data();
    void countLines();
    void countLinesOfAListing();
    void countLongTextOnWorker();
    void fontDialogKeepsItsOwnFont();
    void helpOpensAtContents();
    void helpFoundWhereInstalled();
    void sortLines_data();
    void sortLines();
    void sortDroppedWhenTextChanges();
    void sortShowsItsStateAndEnd();

private:
    QTemporaryDir config_;
};

void TextCommandsTest::initTestCase() {
    // Windows read their settings from here, never from the user's own folder.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void TextCommandsTest::saveReplacesExistingFile() {
    TempTree t;
    auto w = quietWindow();
    w->RichEdit1->setText(QString::fromUtf8("eins\r\nzwei\nPräsentation €\n"));
    const QString old = QString::fromStdString(t.path("old.txt"));
    writeFile(old, "the old text, somewhat longer than the new one\n");

    // Asked whether to replace it, No keeps the old file: nothing is saved.
    QStringList seen = saveThroughDialog(*w, old, false);
    QCOMPARE(seen.mid(0, 4),
             QStringList({"Listavo SAVE", "text-files (*.txt)|all files (*)", "txt", "prompt"}));
    QCOMPARE(seen.size(), 5);
    QVERIFY2(seen.at(4).contains("old.txt"), qPrintable(seen.at(4)));
    QVERIFY(!w->Jobs->saving());
    QCOMPARE(readFile(old), QByteArray("the old text, somewhat longer than the new one\n"));

    seen = saveThroughDialog(*w, old);
    QCOMPARE(seen.size(), 5);
    // UTF-8, line feeds only, the old content gone.
    QTRY_COMPARE(readFile(old), QByteArray("eins\nzwei\nPr\xc3\xa4sentation \xe2\x82\xac\n"));
    QTRY_VERIFY(w->StatusBar1->currentMessage().contains("old.txt"));

    // A name ending in .rtf gets plain text too; a name without a suffix gets ".txt". The
    // last line ends with a line break as every other one.
    w->RichEdit1->setLines({"a", "b"});
    const QString rtf = QString::fromStdString(t.path("text.rtf"));
    saveThroughDialog(*w, rtf);
    QTRY_COMPARE(readFile(rtf), QByteArray("a\nb\n"));
    saveThroughDialog(*w, QString::fromStdString(t.path("plain")));
    QTRY_COMPARE(readFile(QString::fromStdString(t.path("plain.txt"))), QByteArray("a\nb\n"));

    // Cancelling writes nothing.
    OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    w->Menu2->trigger();
    QVERIFY(!w->Jobs->saving());
}

void TextCommandsTest::saveFailureKeepsOldFile() {
    TempTree t;
    auto w = quietWindow();
    w->RichEdit1->setLines({"new text"});
    // The target's folder is a file: the save fails for every user, root included.
    const QString old = QString::fromStdString(t.path("old.txt"));
    writeFile(old, "old\n");
    const QString target = old + "/new.txt";

    ClosedModal seen;
    saveThroughDialog(*w, target);
    CloseNextModal(seen);
    QTRY_COMPARE(seen.count, 1);
    QVERIFY2(seen.text.contains("new.txt"), qPrintable(seen.text));
    QVERIFY2(seen.text.contains("Not a directory"), qPrintable(seen.text));
    QCOMPARE(readFile(old), QByteArray("old\n"));
    QCOMPARE(w->RichEdit1->text(), QString("new text"));
    QCOMPARE(QDir(QString::fromStdString(t.root())).entryList(QDir::Files | QDir::Hidden),
             QStringList({"old.txt"}));
}

// A second save opens where the first one saved, with its name selected: what the user
// types replaces the name (it once went on after a full path).
void TextCommandsTest::saveAgainOffersLastFolderAndName() {
    TempTree t;
    t.dir("first");
    auto w = quietWindow();
    w->RichEdit1->setLines({"text"});
    const QString first = QString::fromStdString(t.path("first/saved1.txt"));
    saveThroughDialog(*w, first);
    QTRY_COMPARE(readFile(first), QByteArray("text\n"));
    QTRY_VERIFY(!w->Jobs->saving());

    QString folder, field, selected;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        folder = dialog->directory().absolutePath();
        // The name field has the focus once the dialog is up.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        field = edit->text();
        selected = edit->selectedText();
        // Typed as a user types: the selected name goes.
        QTest::keyClicks(edit, "x.rtf");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    w->BSpeichern->click();
    QCOMPARE(folder, QString::fromStdString(t.path("first")));
    QCOMPARE(field, QString("saved1.txt"));
    QCOMPARE(selected, QString("saved1.txt"));
    QTRY_COMPARE(readFile(QString::fromStdString(t.path("first/x.rtf"))), QByteArray("text\n"));
    QTRY_VERIFY(!w->Jobs->saving());
    QCOMPARE(readFile(first), QByteArray("text\n"));
}

// Return pressed while the name completion list is open closes the dialog; nothing of it
// may stay on screen (its list once stayed over the window and took the next click).
void TextCommandsTest::nothingOfClosedSaveDialogStays() {
    TempTree t;
    t.file("saved1.txt", 3);
    t.file("summary.txt", 3);
    auto w = quietWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->RichEdit1->setLines({"text"});
    auto popupShown = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowType() == Qt::Popup)
                return true;
        return false;
    };
    bool listOpened = false;
    QPointer<QFileDialog> saveDialog;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        saveDialog = dialog;
        dialog->setDirectory(QString::fromStdString(t.root()));
        // The name field has the focus once the dialog is up.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        edit->clear();
        // The list opens on a key typed once the folder has been read.
        QTest::keyClicks(edit, "s");
        QVERIFY(QTest::qWaitFor([&] { return edit->completer()->completionCount() > 0; }, 5000));
        QTest::keyClicks(edit, "u");
        listOpened = QTest::qWaitFor(popupShown, 5000);
        QWidget* target = QApplication::activePopupWidget();
        QTest::keyClick(target ? target : edit, Qt::Key_Return);
        if (modal->isVisible()) // the list took the key: the dialog gets the next one
            QTest::keyClick(edit, Qt::Key_Return);
    });
    w->BSpeichern->click();
    QVERIFY(listOpened);
    const QString saved = QString::fromStdString(t.path("su.txt"));
    QTRY_COMPARE(readFile(saved), QByteArray("text\n"));
    QTRY_VERIFY(!w->Jobs->saving());
    // The saved file appears in the folder the dialog was watching: a dialog kept after it
    // closed would open its list of names again. Once it is gone, nothing can.
    QTRY_VERIFY2(saveDialog.isNull(), "the closed save dialog is kept");
    QVERIFY(!popupShown());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

void TextCommandsTest::printToPdf() {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
    QTemporaryDir dir;
    auto w = quietWindow();
    std::vector<std::string> lines;
    for (int i = 1; i <= 150; ++i)
        lines.push_back("Zeile " + std::to_string(i));
    w->RichEdit1->setLines(lines);
    // A font that is easy to tell apart from the others in the printout.
    QFont serif("DejaVu Serif", 11);
    w->RichEdit1->setPaneFont(serif);

    auto print = [&](int indent, const QString& name) {
        w->RichEdit1->setFirstLineIndent(indent);
        w->Printer().setOutputFormat(QPrinter::PdfFormat);
        w->Printer().setOutputFileName(dir.filePath(name));
        bool asked = false;
        OnNextModal([&](QWidget* modal) {
            asked = qobject_cast<QPrintDialog*>(modal) != nullptr;
            // The dialog shows the file it printed to last; the name is typed in anew.
            if (auto* field = modal->findChild<QLineEdit*>("filename"))
                field->setText(dir.filePath(name));
            static_cast<QDialog*>(modal)->accept();
        });
        w->BDrucken->click();
        // The pages are made on a worker; the window answers meanwhile.
        if (!QTest::qWaitFor([&] { return w->PrintJob == nullptr; }, 60000))
            return false;
        return asked;
    };
    QVERIFY(print(0, "plain.pdf"));
    QVERIFY(print(72, "indented.pdf"));
    const QString plain = dir.filePath("plain.pdf");
    const QString indented = dir.filePath("indented.pdf");

    // The whole text in order, on more than one page, in one job called Listavo.
    const QString text = pdfText(indented, "-layout");
    QVERIFY2(text.contains("Zeile 1\n"), qPrintable(text.left(400)));
    QVERIFY(text.indexOf("Zeile 2\n") < text.indexOf("Zeile 150"));
    QVERIFY(text.contains("Zeile 150"));
    QVERIFY(pdfInfo(indented, "Pages").toInt() > 1);
    QCOMPARE(pdfInfo(indented, "Title"), QString("Listavo"));
    // In the pane's font.
    QProcess fonts;
    fonts.start("pdffonts", {indented});
    QVERIFY(fonts.waitForFinished(30000));
    const QString family = QFontInfo(serif).family().remove(' ');
    QVERIFY2(QString::fromUtf8(fonts.readAllStandardOutput()).contains(family), qPrintable(family));
    // No left margin of the printout's own: unindented text starts at the paper's edge, and
    // the page indent of 72 points is one inch further in.
    const double left0 = firstWordBox(plain).left();
    const double left72 = firstWordBox(indented).left();
    QVERIFY2(left0 >= 0 && left0 < 12, qPrintable(QString::number(left0)));
    QVERIFY2(qAbs(left72 - left0 - 72) < 3, qPrintable(QString("%1 %2").arg(left0).arg(left72)));
    // Above and below, the printer's margins: the first line does not sit on the paper's
    // top edge, where a printer cuts it off, nor the last one on its bottom edge.
    const QPageLayout layout = w->Printer().pageLayout();
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    QVERIFY2(margins.top() >= 5 && margins.bottom() >= 5,
             qPrintable(QString("%1 %2").arg(margins.top()).arg(margins.bottom())));
    const double top = firstWordBox(plain).top();
    QVERIFY2(top >= margins.top() - 1, qPrintable(QString("%1 %2").arg(top).arg(margins.top())));
    const double pageHeight = layout.fullRect(QPageLayout::Point).height();
    const double bottom = lowestWordBottom(indented);
    QVERIFY2(bottom > 0 && bottom <= pageHeight - margins.bottom() + 1,
             qPrintable(QString("%1 %2 %3").arg(bottom).arg(pageHeight).arg(margins.bottom())));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// A long print runs on a worker with its progress in the status bar; Esc cancels it, and the
// text is the user's again.
void TextCommandsTest::printCancelledByEsc() {
    QTemporaryDir dir;
    auto w = quietWindow();
    std::string text;
    for (int i = 1; i <= 300000; ++i)
        text += "Zeile " + std::to_string(i) + "\n";
    QVERIFY(PaneJobs::ReplacePaneText(*w->RichEdit1, text));
    w->Printer().setOutputFormat(QPrinter::PdfFormat);
    OnNextModal([&](QWidget* modal) {
        if (auto* field = modal->findChild<QLineEdit*>("filename"))
            field->setText(dir.filePath("long.pdf"));
        static_cast<QDialog*>(modal)->accept();
    });
    w->Menu3->trigger();
    QVERIFY(w->PrintJob);
    QVERIFY(w->RichEdit1->held());
    QTRY_VERIFY(w->StatusBar1->currentMessage().contains("Seite"));
    // A second print waits for this one.
    w->Menu3->trigger();
    QVERIFY(w->StatusBar1->currentMessage().contains("schon"));
    w->show();
    w->activateWindow();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(w->PrintJob == nullptr, 30000);
    QVERIFY(w->StatusBar1->currentMessage().contains("abgebrochen"));
    QVERIFY(!w->RichEdit1->held());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TextCommandsTest::copyAllKeepsSelection() {
    auto w = quietWindow();
    w->RichEdit1->setLines({"erste", "zweite Zeile", ""});
    w->BKopieren->click();
    QCOMPARE(QApplication::clipboard()->text(), QString("erste\nzweite Zeile\n"));
    QCOMPARE(w->RichEdit1->selectedText(), w->RichEdit1->text());
    QApplication::clipboard()->clear();
    w->Menu6->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("erste\nzweite Zeile\n"));
}

void TextCommandsTest::undoGoesToFocusedControl() {
    auto w = quietWindow();
    w->show();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->RichEdit1->setLines({"listing"});
    w->RichEdit1->setFocus();
    w->RichEdit1->setCursorPosition(0, 7);
    QTest::keyClicks(w->RichEdit1, " typed");
    QCOMPARE(w->RichEdit1->text(), QString("listing typed"));

    // The tree has the focus: the pane keeps its text.
    w->ShellTree1->setFocus();
    QTRY_VERIFY(w->ShellTree1->hasFocus());
    w->BUndo->click();
    QCOMPARE(w->RichEdit1->text(), QString("listing typed"));

    // Back in the pane: the typing goes, the listing stays.
    w->RichEdit1->setFocus();
    QTRY_VERIFY(w->RichEdit1->hasFocus());
    w->BUndo->click();
    QCOMPARE(w->RichEdit1->text(), QString("listing"));
    w->Menu7->trigger();
    QCOMPARE(w->RichEdit1->text(), QString("listing"));

    // An edit field that has the focus takes the request itself.
    w->ComboBox2->setFocus();
    QTRY_VERIFY(w->ComboBox2->hasFocus());
    w->ComboBox2->lineEdit()->selectAll();
    QTest::keyClicks(w->ComboBox2->lineEdit(), "*.pdf");
    QCOMPARE(w->ComboBox2->currentText(), QString("*.pdf"));
    w->BUndo->click();
    QCOMPARE(w->ComboBox2->currentText(), QString("*.*"));
    QCOMPARE(w->RichEdit1->text(), QString("listing"));
}

void TextCommandsTest::countLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty, option off") << "" << false << "1 Zeile";
    QTest::newRow("empty, option on") << "" << true << "-1 Zeilen";
    QTest::newRow("empty line between") << "a\n\nb" << false << "2 Zeilen";
    QTest::newRow("first line empty") << "\nb" << false << "2 Zeilen";
    QTest::newRow("line of blanks counts") << "a\n   \n\t" << false << "3 Zeilen";
    QTest::newRow("last line break opens no line") << "a\nb\n" << false << "2 Zeilen";
    QTest::newRow("two taken off") << "h1\nh2\na\nb\nc" << true << "3 Zeilen";
}

void TextCommandsTest::countLines() {
    QFETCH(QString, text);
    QFETCH(bool, header);
    QFETCH(QString, message);
    auto w = quietWindow();
    if (!header)
        w->BStempel->click();
    QCOMPARE(w->ZeitPfad->isChecked(), header);
    w->RichEdit1->setText(text);
    ClosedModal seen;
    CloseNextModal(seen);
    w->BCount->click();
    QCOMPARE(seen.text, message);
    QCOMPARE(seen.title, QString("Listavo"));
}

void TextCommandsTest::countLinesOfAListing() {
    TempTree t;
    for (int i = 0; i < 10; ++i)
        t.file("f" + std::to_string(i) + ".txt", 1);
    auto w = quietWindow();
    QVERIFY(w->FileListBox1.setFolder(t.root()));
    w->DB13Click(w->DB13);
    QTRY_COMPARE(w->RichEdit1->lineCount(), 12);
    QString shown;
    OnNextModal([&](QWidget* modal) {
        shown = static_cast<QMessageBox*>(modal)->text();
        modal->close();
    });
    w->menu11->trigger();
    QCOMPARE(shown, QString("10 Zeilen"));
    // In English as the command-line tool says it.
    w->menu15Click(w->menu15);
    OnNextModal([&](QWidget* modal) {
        shown = static_cast<QMessageBox*>(modal)->text();
        modal->close();
    });
    w->menu11Click(w->menu11);
    QCOMPARE(shown, QString("10 Lines"));
}

// A text too long to count at once is counted on a worker: the pane is held meanwhile, and
// the answer comes when the count is done.
// A long text goes to the clipboard from a worker, whole; a copy asked for later wins even
// when it is ready first.
void TextCommandsTest::copyLongTextOnWorker() {
    auto w = quietWindow();
    std::string text;
    const std::string line = "Größe " + std::string(93, 'x');
    for (int i = 0; i < 60000; ++i)
        text += line + '\n';
    QVERIFY(PaneJobs::ReplacePaneText(*w->RichEdit1, text));
    QApplication::clipboard()->clear();
    w->BKopieren->click();
    QVERIFY(w->Jobs->copying());
    QVERIFY(w->RichEdit1->held());
    QTRY_VERIFY(!w->Jobs->copying());
    QVERIFY(!w->RichEdit1->held());
    QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(text));
    QCOMPARE(w->RichEdit1->selectedText().size(), QString::fromStdString(text).size());

    w->BKopieren->click();
    QVERIFY(w->Jobs->copying());
    QVERIFY(PaneJobs::ReplacePaneText(*w->RichEdit1, "neu\n"));
    w->Menu6->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("neu\n"));
    QTRY_VERIFY(!w->Jobs->copying());
    QCOMPARE(QApplication::clipboard()->text(), QString("neu\n"));
}

void TextCommandsTest::countLongTextOnWorker() {
    auto w = quietWindow();
    w->BStempel->click(); // no header lines taken off
    std::string text;
    const std::string line(99, 'x');
    for (int i = 0; i < 200000; ++i)
        text += line + '\n';
    text += "last";
    QVERIFY(PaneJobs::ReplacePaneText(*w->RichEdit1, text));
    QString shown;
    OnNextModal([&](QWidget* modal) {
        shown = static_cast<QMessageBox*>(modal)->text();
        modal->close();
    });
    w->BCount->click();
    QVERIFY(w->Jobs->counting());
    QVERIFY(w->RichEdit1->held());
    QTRY_COMPARE(shown, QString("200.001 Zeilen")); // as the status bar writes numbers
    QVERIFY(!w->Jobs->counting());
    QVERIFY(!w->RichEdit1->held());
}

void TextCommandsTest::fontDialogKeepsItsOwnFont() {
    auto w = quietWindow();
    const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QFont paneFont = w->RichEdit1->paneFont();
    QFont offered;
    auto answer = [&](bool accept, const QFont& choose = QFont()) {
        OnNextModal([&offered, accept, choose](QWidget* modal) {
            auto* dialog = qobject_cast<QFontDialog*>(modal);
            QVERIFY(dialog);
            offered = dialog->currentFont();
            if (accept && choose != QFont())
                dialog->setCurrentFont(choose);
            accept ? dialog->accept() : dialog->reject();
        });
    };

    // Cancelled: the pane keeps its font.
    answer(false);
    w->DB7->click();
    QCOMPARE(offered.family(), general.family());
    QCOMPARE(offered.pointSize(), 8);
    QCOMPARE(w->RichEdit1->paneFont(), paneFont);

    // Confirmed unchanged the first time: the general font at 8 points.
    answer(true);
    w->menu13->trigger();
    QCOMPARE(w->RichEdit1->paneFont().family(), general.family());
    QCOMPARE(w->RichEdit1->paneFont().pointSize(), 8);

    // Another font, bold and italic at 14 points: all of it goes to the pane, and the
    // dialog offers it next time, also when the pane's font was set otherwise meanwhile.
    QFont chosen;
    for (const QString& family : QFontDatabase::families()) {
        for (const QString& style : QFontDatabase::styles(family))
            if (style.contains("Bold") && (style.contains("Italic") || style.contains("Oblique")))
                chosen = QFontDatabase::font(family, style, 14);
        if (chosen.bold())
            break;
    }
    if (!chosen.bold())
        QSKIP("no font with a bold italic style is installed");
    answer(true, chosen);
    w->DB7->click();
    QCOMPARE(w->RichEdit1->paneFont().pointSize(), 14);
    QVERIFY(w->RichEdit1->paneFont().bold());
    QVERIFY(w->RichEdit1->paneFont().italic());
    w->RichEdit1->setFontName("FixedSYS");
    answer(false);
    w->DB7->click();
    QCOMPARE(offered.pointSize(), 14);
    QVERIFY(offered.italic());
}

void TextCommandsTest::helpOpensAtContents() {
    auto w = quietWindow();
    w->BHilfe->click();
    QVERIFY(w->Help);
    QVERIFY(w->Help->isVisible());
    QTextBrowser* browser = w->Help->Browser;
    QCOMPARE(browser->source(), HelpWindow::ContentsUrl("de"));
    QCOMPARE(w->Help->windowTitle(), QString("Listavo – Hilfe"));
    QVERIFY(browser->toPlainText().contains("Inhalt"));
    QVERIFY(browser->toPlainText().contains("Liste sortieren"));
    QCOMPARE(browser->verticalScrollBar()->value(), 0);

    // A link inside the document is followed; one leading out of it is not.
    const QUrl sorting = HelpWindow::ContentsUrl("de").resolved(QUrl("#sortieren"));
    Q_EMIT browser->anchorClicked(QUrl("#sortieren"));
    QCOMPARE(browser->source(), sorting);
    Q_EMIT browser->anchorClicked(QUrl("https://example.org/"));
    QCOMPARE(browser->source(), sorting);
    Q_EMIT browser->anchorClicked(QUrl("../../CMakeLists.txt"));
    QCOMPARE(browser->source(), sorting);
    QVERIFY(w->Help->BackAction->isEnabled());

    // Asked again in English: the English document, at its contents, in the same window.
    HelpWindow* first = w->Help;
    w->menu15Click(w->menu15);
    browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum());
    w->menu18->trigger();
    QCOMPARE(w->Help, first);
    QCOMPARE(browser->source(), HelpWindow::ContentsUrl("en"));
    QCOMPARE(w->Help->windowTitle(), QString("Listavo – Help"));
    QVERIFY(browser->toPlainText().contains("Contents"));
    QCOMPARE(browser->verticalScrollBar()->value(), 0);
    // The window closes with the main window.
    w->close();
    QVERIFY(!w->Help->isVisible());
}

void TextCommandsTest::helpFoundWhereInstalled() {
    // An installation: <prefix>/bin/listavo and <prefix>/share/listavo/help.
    TempTree t;
    const QString bin = QString::fromStdString(t.dir("prefix/bin"));
    t.dir("prefix/share/listavo/help");
    const QString installed = QString::fromStdString(t.path("prefix/share/listavo/help"));
    // Without the pages there, the program built from this clone falls back to the source
    // tree's help; with them, the installed pages win.
    QVERIFY(HelpWindow::HelpFolder(bin) != installed);
    t.file("prefix/share/listavo/help/index.html");
    QCOMPARE(HelpWindow::HelpFolder(bin), installed);
    // This test program lies in the build tree: the source tree's help is found.
    QVERIFY(QFileInfo(HelpWindow::ContentsUrl("de").toLocalFile()).isFile());
    QVERIFY(QFileInfo(HelpWindow::ContentsUrl("en").toLocalFile()).isFile());
}

void TextCommandsTest::sortLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sorted"); // each line followed by a line break
    QTest::newRow("b, A, a, empty") << "b\nA\na\n\n" << QStringList({"", "A", "a", "b"});
    QTest::newRow("blanks and tabs stay")
        << "zz \n\tb\n  a\nc\t" << QStringList({"\tb", "  a", "c\t", "zz "});
    QTest::newRow("duplicates stay") << "x\ny\nx" << QStringList({"x", "x", "y"});
    QTest::newRow("empty pane") << "" << QStringList();
    // Every byte of a line stays, a carriage return before the line break too; the last
    // line gets a line break (as the command-line tool sorts).
    QTest::newRow("CR LF lines") << "b\r\na\r\nc" << QStringList({"a\r", "b\r", "c"});
    QTest::newRow("lone CR") << "x\ry\nx\n" << QStringList({"x", "x\ry"});
}

void TextCommandsTest::sortLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, sorted);
    auto w = quietWindow();
    w->RichEdit1->setText(text);
    w->BSort->click();
    QVERIFY(w->Jobs->sorting());
    QVERIFY(QApplication::overrideCursor());
    QTRY_VERIFY(!w->Jobs->sorting());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    QString expected;
    for (const QString& line : sorted)
        expected += line + '\n';
    QString result = w->RichEdit1->text();
    // Lines that differ only in letter case come in either order.
    if (sorted.contains("A"))
        result.replace("a\nA\n", "A\na\n");
    QCOMPARE(result, expected);
    // The sorted text is the program's writing, not an edit to undo.
    QVERIFY(!w->RichEdit1->isUndoAvailable());

    // The menu item sorts the same way; a sorted text stays as it is.
    w->Sortieren1->trigger();
    QTRY_VERIFY(!w->Jobs->sorting());
    QCOMPARE(w->RichEdit1->text(), result);
}

void TextCommandsTest::sortDroppedWhenTextChanges() {
    auto w = quietWindow();
    w->RichEdit1->setText("b\na\n");
    w->BSort->click();
    // A second request while the first runs starts nothing.
    w->Sortieren1->trigger();
    QVERIFY(w->StatusBar1->currentMessage().contains("schon"));
    // While the sort reads the text, typing is refused, with a word why.
    w->RichEdit1->show();
    QTest::keyClicks(w->RichEdit1, "x");
    QCOMPARE(w->RichEdit1->text(), QString("b\na\n"));
    QVERIFY(w->StatusBar1->currentMessage().contains("sortiert"));
    // A listing (a program write) before the sorted text is back: the newer text stays.
    w->RichEdit1->insertFirstLine("c");
    QTRY_VERIFY(!w->Jobs->sorting());
    QCOMPARE(w->RichEdit1->text(), QString("c\nb\na\n"));
    QVERIFY(w->StatusBar1->currentMessage().contains("unsortiert"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // Unchanged meanwhile: replaced in one step.
    w->BSort->click();
    QTRY_VERIFY(!w->Jobs->sorting());
    QCOMPARE(w->RichEdit1->text(), QString("a\nb\nc\n"));
}

// A sort shows its state at the status bar's end, where the hover hints do not reach it,
// and ends saying how many lines it sorted, in the interface's language.
void TextCommandsTest::sortShowsItsStateAndEnd() {
    auto w = quietWindow();
    std::string text;
    for (int i = 2345; i > 0; --i)
        text += "Zeile " + std::to_string(i) + "\n";
    QVERIFY(PaneJobs::ReplacePaneText(*w->RichEdit1, text));
    w->BSort->click();
    auto* state = w->StatusBar1->findChild<QLabel*>("JobStatus");
    QVERIFY(state);
    QCOMPARE(state->text(), QString("Sortieren: 0 %"));
    QVERIFY(!state->isHidden());
    // A hint as the mouse passes over a button.
    w->StatusBar1->showMessage("Den Text drucken");
    QCOMPARE(state->text(), QString("Sortieren: 0 %"));
    QTRY_VERIFY(!w->Jobs->sorting());
    QCOMPARE(state->text(), QString("2.345 Zeilen sortiert"));
    QVERIFY(w->RichEdit1->text().startsWith("Zeile 1\nZeile 10\n"));

    w->menu15Click(w->menu15);
    w->RichEdit1->setText("b\na");
    w->BSort->click();
    QCOMPARE(state->text(), QString("Sorting the lines: 0 %"));
    QTRY_VERIFY(!w->Jobs->sorting());
    QCOMPARE(state->text(), QString("2 lines sorted"));
}

QTEST_MAIN(TextCommandsTest)
#include "TextCommandsTest.moc"
