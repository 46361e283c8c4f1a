// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextPane.h"
#include "WindowTestHelpers.h"

#include "PaneAccessible.h"
#include "PaneDocument.h"
#include "PanePrintJob.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class TextPaneTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesInOneStep();
    void lineCountOfEdges_data();
    void lineCountOfEdges();
    void insertFirstAndAppend();
    void programWritesAreNotUndoable();
    void tabTypesATab();
    void documentFilledElsewhere();
    void editsCostNoCountFromTheStart();
    void accessibleOffsets_data();
    void accessibleOffsets();
    void spooledDocument_data();
    void spooledDocument();
    void heldTextStaysWhileProgramWrites();
    void fontNames_data();
    void fontNames();
    void indentIsLeftMargin();
    void copyAllTakesWholeText();
    void printKeepsIndentOnPaper();
    void printToFileAsEveryOutput();
};

void TextPaneTest::linesInOneStep() {
    TextPane pane;
    pane.setLines({"eins", "Präsentation \xe2\x82\xac", "", "drei\tvier"});
    QCOMPARE(paneLines(pane),
             QStringList({"eins", QString::fromUtf8("Präsentation €"), "", "drei\tvier"}));
    // Replacing, not adding.
    pane.setLines({"x"});
    QCOMPARE(paneLines(pane), QStringList({"x"}));
    pane.setLines({});
    QCOMPARE(pane.lineCount(), 0);
}

void TextPaneTest::lineCountOfEdges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("one line") << "a" << 1;
    QTest::newRow("line end at the end") << "a\n" << 1;
    QTest::newRow("empty line before the end") << "a\n\n" << 2;
    QTest::newRow("only a line end") << "\n" << 1;
}

void TextPaneTest::lineCountOfEdges() {
    QFETCH(QString, text);
    QFETCH(int, count);
    TextPane pane;
    pane.setText(text);
    QCOMPARE(pane.lineCount(), count);
}

void TextPaneTest::insertFirstAndAppend() {
    TextPane pane;
    pane.appendLine("b");
    pane.insertFirstLine("a");
    pane.appendLine("c");
    QCOMPARE(paneLines(pane), QStringList({"a", "b", "c"}));
    pane.clearText();
    QCOMPARE(pane.lineCount(), 0);
    pane.insertFirstLine("only");
    QCOMPARE(paneLines(pane), QStringList({"only"}));
    // After a line end typed at the end, appending does not leave an empty line.
    pane.setText("x\n");
    pane.appendLine("y");
    QCOMPARE(paneLines(pane), QStringList({"x", "y"}));
}

void TextPaneTest::programWritesAreNotUndoable() {
    TextPane pane;
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.setFocus();
    QTest::keyClicks(&pane, "typed");
    QVERIFY(pane.isUndoAvailable());
    pane.undo();
    QCOMPARE(pane.text(), QString());

    QTest::keyClicks(&pane, "before");
    pane.setLines({"listing 1", "listing 2"});
    QVERIFY(!pane.isUndoAvailable());
    pane.undo();
    QCOMPARE(paneLines(pane), QStringList({"listing 1", "listing 2"}));

    // The user's edit after a listing is undoable, back to the listing.
    pane.setCursorPosition(1, 9);
    QTest::keyClicks(&pane, "!");
    QCOMPARE(pane.line(1), QString("listing 2!"));
    pane.undo();
    QCOMPARE(paneLines(pane), QStringList({"listing 1", "listing 2"}));
}

// A document filled on another thread becomes the pane's text whole, with the pane's
// settings, and without undo history; one that could not be completed is not taken.
void TextPaneTest::documentFilledElsewhere() {
    TextPane pane;
    pane.show();
    QTest::keyClicks(&pane, "typed");
    PaneDocument document(pane);
    QThread* writer = QThread::create([&document] {
        // Blocks as a walk hands them over; the line end after the last line is left out.
        document.write("eins\nPr\xc3\xa4sentation\n");
        document.write("");
        document.write("\ndrei\tvier\n");
    });
    writer->start();
    QVERIFY(writer->wait(10000));
    delete writer;
    QVERIFY(document.ok());
    QVERIFY(pane.takeDocument(document));
    QCOMPARE(pane.text(), QString::fromUtf8("eins\nPräsentation\n\ndrei\tvier"));
    QCOMPARE(pane.lineCount(), 4);
    QVERIFY(!pane.isUndoAvailable());
    // Handed over once only.
    QVERIFY(!pane.takeDocument(document));
    // The user's edits on it are undoable, the text is UTF-8, Tab types a tab.
    pane.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(&pane, "x");
    QTest::keyClick(&pane, Qt::Key_Tab);
    QCOMPARE(pane.line(3), QString("drei\tvierx\t"));
    QCOMPARE(pane.SendScintilla(QsciScintillaBase::SCI_GETCODEPAGE),
             long(QsciScintillaBase::SC_CP_UTF8));
    QVERIFY(pane.isUndoAvailable());
    QCOMPARE(pane.eolMode(), QsciScintilla::EolUnix);
}

// Typing must not cost a walk over the text before the caret. QScintilla counts the
// characters from the start of the text for every insertion and deletion Scintilla reports,
// and, through its own accessibility interface, for every caret move and repaint: so
// Scintilla reports only that a change begins, and the pane has its own interface. The
// pane still tells every change. A loaded document has room for the first edits, so the
// first letter does not move the whole text into a larger block.
void TextPaneTest::editsCostNoCountFromTheStart() {
    TextPane pane;
    pane.show();
    const long mask = pane.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
    QCOMPARE(mask & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT |
                     QsciScintillaBase::SC_PERFORMED_USER | QsciScintillaBase::SC_PERFORMED_UNDO |
                     QsciScintillaBase::SC_PERFORMED_REDO),
             0L);
    // Nor does taking a document walk its lines for annotations, which the pane has none of.
    QCOMPARE(pane.SendScintilla(QsciScintillaBase::SCI_ANNOTATIONGETVISIBLE),
             long(QsciScintillaBase::ANNOTATION_HIDDEN));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&pane);
    QVERIFY(dynamic_cast<PaneAccessible*>(accessible));

    QVERIFY(pane.replaceText("eins\nzwei\n"));
    QSignalSpy changes(&pane, &QsciScintilla::textChanged);
    pane.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    const long length = pane.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long before = pane.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, 0UL, length);
    QTest::keyClicks(&pane, "ab");
    QCOMPARE(pane.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, 0UL, length), before);
    QCOMPARE(changes.count(), 2);
    QTest::keyClick(&pane, Qt::Key_Backspace);
    pane.undo();
    pane.redo();
    QCOMPARE(changes.count(), 5);
    QCOMPARE(pane.text(), QString("eins\nzwei\na"));
    // A held text is the whole text in one piece, wherever the last edit left Scintilla's gap.
    for (unsigned long at : {0UL, 3UL, 9UL, 13UL}) {
        pane.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at);
        QTest::keyClicks(&pane, "y");
        const QString text = pane.text();
        QCOMPARE(QString::fromUtf8(pane.holdText()->text()), text);
    }
    changes.clear();
    // A refused edit (the text held for a worker) is no change.
    auto hold = pane.holdText();
    QTest::keyClicks(&pane, "x");
    QCOMPARE(changes.count(), 0);
}

void TextPaneTest::accessibleOffsets_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("ASCII") << QByteArray("ab\ncd\n");
    QTest::newRow("umlauts") << QByteArray("\xc3\xa4\xc3\xb6\n\xc3\x9f x\n");
    QTest::newRow("beyond 16 bits") << QByteArray("\xf0\x9f\x98\x80"
                                                  "a\nb\xf0\x9f\x98\x80");
    QTest::newRow("empty") << QByteArray();
}

// Assistive technology sees offsets as a QString counts them, whatever the UTF-8 bytes.
void TextPaneTest::accessibleOffsets() {
    QFETCH(QByteArray, text);
    TextPane pane;
    pane.show();
    QVERIFY(pane.replaceText(text.toStdString()));
    const QString expected = QString::fromUtf8(text);
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(&pane)->textInterface();
    QVERIFY(t);
    QCOMPARE(t->characterCount(), int(expected.size()));
    QCOMPARE(t->text(0, t->characterCount()), expected);
    for (int i = 0; i <= expected.size(); ++i) {
        if (i < expected.size() && expected[i].isLowSurrogate())
            continue;
        t->setCursorPosition(i);
        QCOMPARE(t->cursorPosition(), i);
        QCOMPARE(t->text(i, int(expected.size())), expected.mid(i));
    }
    int start = -1, end = -1;
    const int lastLine = int(expected.lastIndexOf('\n', -2)) + 1;
    QCOMPARE(t->textAtOffset(int(expected.size()) - 1, QAccessible::LineBoundary, &start, &end),
             expected.mid(lastLine));
    QCOMPARE(start, lastLine);
    QCOMPARE(end, int(expected.size()));
    // Typing keeps the offsets (Scintilla keeps its index of the lines up to date).
    pane.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    pane.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 2UL, "\xc3\xa4");
    QCOMPARE(t->characterCount(), int(expected.size()) + 1);
    QCOMPARE(t->cursorPosition(), int(expected.size()) + 1);
}

void TextPaneTest::spooledDocument_data() {
    QTest::addColumn<bool>("fileMayBeMade");
    QTest::newRow("in a temporary file") << true;
    QTest::newRow("in memory: no temporary folder") << false;
}

// A walk's document waits in a spool until the walk ends, then is made whole on the
// walk's thread: every byte arrives in order across the spool's blocks, wherever it waited.
// A spooled document whose job was cancelled (never closed) is never made.
void TextPaneTest::spooledDocument() {
    QFETCH(bool, fileMayBeMade);
    QTemporaryDir temp;
    const QByteArray tmpdir = fileMayBeMade ? QFile::encodeName(temp.path())
                                            : QFile::encodeName(temp.filePath("missing"));
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmpdir);
    TextPane pane;
    PaneDocument document(pane, 0, false, true);
    PaneDocument cancelled(pane, 0, false, true);
    // About 9 MB of numbered lines in blocks of changing sizes: more than two of the
    // spool's blocks, with lines cut across their edges.
    constexpr int count = 600000;
    QThread* writer = QThread::create([&] {
        std::string block;
        for (int i = 0; i < count; ++i) {
            block += "Zeile " + std::to_string(i) + " \xc3\xa4\n";
            if (block.size() > size_t(1000 + i % 7919)) {
                document.write(block);
                cancelled.write(block);
                block.clear();
            }
        }
        document.write(block);
        document.close();
    });
    writer->start();
    QVERIFY(writer->wait(60000));
    delete writer;
    qputenv("TMPDIR", saved);
    QVERIFY(document.ok());
    QCOMPARE(document.spooledToFile(), fileMayBeMade);
    QVERIFY(pane.takeDocument(document));
    QCOMPARE(pane.lineCount(), count);
    for (int i : {0, 1, 12345, 299999, count - 1})
        QCOMPARE(pane.text(i).chopped(i == count - 1 ? 0 : 1),
                 QString::fromUtf8("Zeile %1 ä").arg(i));
}

// While a worker holds the text, it stays as it was, in place: typing is refused, and the
// program's writes give the pane a new text beside it. When the last hold ends, the pane
// takes typing again.
void TextPaneTest::heldTextStaysWhileProgramWrites() {
    TextPane pane;
    pane.show();
    pane.setLines({"a", "b"});
    auto first = pane.holdText();
    auto second = pane.holdText();
    const std::string_view held = first->text();
    QCOMPARE(held, std::string_view("a\nb"));
    QVERIFY(pane.held());
    QTest::keyClicks(&pane, "x");
    QCOMPARE(pane.text(), QString("a\nb"));
    first.reset();
    QVERIFY(pane.held());
    QTest::keyClicks(&pane, "x");
    QCOMPARE(pane.text(), QString("a\nb"));
    second.reset();
    QVERIFY(!pane.held());
    QTest::keyClicks(&pane, "x");
    QCOMPARE(pane.text(), QString("xa\nb"));

    auto hold = pane.holdText();
    const std::string_view text = hold->text();
    pane.insertFirstLine("0");
    pane.appendLine("c");
    QCOMPARE(pane.text(), QString("0\nxa\nb\nc"));
    pane.setLines({"neu"});
    QCOMPARE(pane.text(), QString("neu"));
    // The new text is the user's; the held one is unchanged where it was.
    QVERIFY(!pane.held());
    QVERIFY(!hold->current());
    QTest::keyClicks(&pane, "z");
    QCOMPARE(pane.text(), QString("zneu"));
    QCOMPARE(text, std::string_view("xa\nb"));
    QVERIFY(hold->text().data() == text.data()); // the same bytes, not a copy
    hold.reset();
    QCOMPARE(pane.text(), QString("zneu"));
}

void TextPaneTest::tabTypesATab() {
    QWidget window;
    auto* pane = new TextPane(&window);
    auto* other = new TextPane(&window);
    other->move(0, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_A);
    QTest::keyClick(pane, Qt::Key_Tab);
    QTest::keyClick(pane, Qt::Key_B);
    QCOMPARE(pane->text(), QString("a\tb"));
    QVERIFY(pane->hasFocus());
}

void TextPaneTest::fontNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fixedPitch");
    QTest::newRow("FixedSYS") << "FixedSYS" << true;
    QTest::newRow("Fixedsys") << "Fixedsys" << true;
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << false;
}

void TextPaneTest::fontNames() {
    QFETCH(QString, name);
    QFETCH(bool, fixedPitch);
    TextPane pane;
    QFont start = pane.paneFont();
    start.setPointSize(14);
    start.setItalic(true);
    pane.setPaneFont(start);
    pane.setFontName(name);
    // By the glyphs: some monospaced fonts do not declare themselves fixed-pitch.
    const QFontMetricsF metrics(pane.paneFont());
    QCOMPARE(metrics.horizontalAdvance('i') == metrics.horizontalAdvance('W'), fixedPitch);
    // A name alone keeps size and style.
    QCOMPARE(pane.paneFont().pointSize(), 14);
    QVERIFY(pane.paneFont().italic());
}

void TextPaneTest::indentIsLeftMargin() {
    TextPane pane;
    const int dpi = pane.logicalDpiX();
    pane.setFirstLineIndent(30);
    QCOMPARE(pane.firstLineIndent(), 30);
    QCOMPARE(pane.leftMarginPixels(), 30 * dpi / 72);
    pane.setFirstLineIndent(0);
    QCOMPARE(pane.leftMarginPixels(), 0);
    // A negative indent is kept as given, but the text cannot start left of the pane.
    pane.setFirstLineIndent(-10);
    QCOMPARE(pane.firstLineIndent(), -10);
    QCOMPARE(pane.leftMarginPixels(), 0);
    // So is an absurdly large one; the margin stays paintable.
    pane.setFirstLineIndent(2000000000);
    QVERIFY(pane.leftMarginPixels() > 0);
    QVERIFY(pane.leftMarginPixels() <= 32767);
}

void TextPaneTest::copyAllTakesWholeText() {
    TextPane pane;
    pane.setLines({"erste", "zweite Zeile"});
    pane.copyAll();
    QCOMPARE(QApplication::clipboard()->text(), QString("erste\nzweite Zeile"));
}

// Left edge of the first word of a PDF page, in points, from pdftotext's boxes.
static double firstWordLeft(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    if (!p.waitForFinished(30000))
        return -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(R"re(<word xMin="([0-9.]+)")re");
    const auto m = word.match(out);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

void TextPaneTest::printKeepsIndentOnPaper() {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    TextPane pane;
    pane.setLines({"Zeile eins", "Zeile zwei"});
    auto printAt = [&](int indent, const QString& name) {
        pane.setFirstLineIndent(indent);
        PanePrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(name));
        return pane.printTo(printer);
    };
    QVERIFY(printAt(0, "plain.pdf"));
    QVERIFY(printAt(72, "indented.pdf"));
    const double plain = firstWordLeft(dir.filePath("plain.pdf"));
    const double indented = firstWordLeft(dir.filePath("indented.pdf"));
    QVERIFY2(plain >= 0 && indented >= 0, "no text in the printout");
    // 72 points are one inch on paper, whatever the printer's resolution.
    QVERIFY2(qAbs(indented - plain - 72) < 3,
             qPrintable(QString("plain %1, indented %2").arg(plain).arg(indented)));
    // An indent wider than the page still prints, with room for the text.
    QVERIFY(printAt(100000, "huge.pdf"));
    QVERIFY(firstWordLeft(dir.filePath("huge.pdf")) > 0);
}

// A print to a file puts its pages where the name leads as every output the user names: a
// file with another link stays one file; a full device is a failure, and stays a device.
void TextPaneTest::printToFileAsEveryOutput() {
    QTemporaryDir dir;
    TextPane pane;
    pane.setLines({"Zeile eins", "Zeile zwei"});
    auto printTo = [&](const QString& name) {
        PanePrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
        PanePrintJob job(pane, printer);
        QSignalSpy done(&job, &PanePrintJob::finished);
        job.start();
        return done.wait(60000) && done.first().first().toBool();
    };
    const QByteArray linked = QFile::encodeName(dir.filePath("linked.pdf"));
    {
        QFile old(dir.filePath("linked.pdf"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QCOMPARE(::link(linked.constData(), QFile::encodeName(dir.filePath("other.pdf")).constData()),
             0);
    struct stat before {};
    QCOMPARE(::stat(linked.constData(), &before), 0);
    QVERIFY(printTo(dir.filePath("linked.pdf")));
    struct stat after {};
    QCOMPARE(::stat(linked.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_nlink, nlink_t(2));
    QFile other(dir.filePath("other.pdf"));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QVERIFY(other.readAll().startsWith("%PDF"));

    QVERIFY(!printTo("/dev/full"));
    QVERIFY(::stat("/dev/full", &after) == 0 && S_ISCHR(after.st_mode));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"linked.pdf", "other.pdf"}));
}

QTEST_MAIN(TextPaneTest)
#include "TextPaneTest.moc"
