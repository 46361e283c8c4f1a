// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icons.h"
#include "ModalHelper.h"
#include "TForm2.h"
#include "TForm3.h"
#include "TForm4.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Drives the confirmation, options and about dialogs with clicks and keys and checks what they
// leave behind: a Tag, a label's text or a result code. Each test builds its own dialog, so no
// dialog state passes between tests. The confirmation and about dialogs block in exec(), so their
// answer is registered with OnNextModal beforehand; the options dialog is not modal and is driven
// directly once it is exposed. The last test goes through the picture resources instead.
class DialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The dialogs as the program makes them: in its start language, German, the source
    // language, without a catalogue.

    void confirmationAnswer_data();
    void confirmationAnswer();
    void confirmationLooks();

    void optionsShowIndentOnPaint();
    void optionsHandIndentOverUnchecked_data();
    void optionsHandIndentOverUnchecked();
    void optionsCloseKeepsValue();

    void aboutBox();
    void picturesLoad();
};

// How the user leaves the confirmation dialog, and the Tag that it leaves.
void DialogsTest::confirmationAnswer_data() {
    QTest::addColumn<int>("how"); // 0 OK, 1 Enter, 2 Cancel, 3 Escape, 4 close box
    QTest::addColumn<int>("tag");
    QTest::newRow("OK") << 0 << 1;
    QTest::newRow("Enter") << 1 << 1;
    QTest::newRow("Cancel") << 2 << 0;
    QTest::newRow("Escape") << 3 << 0;
    QTest::newRow("close box") << 4 << 0;
}

void DialogsTest::confirmationAnswer() {
    QFETCH(int, how);
    QFETCH(int, tag);
    TForm3 dialog;
    QCOMPARE(dialog.Tag, 0);
    dialog.Label1->setText("Alle Dateien einlesen?\nKann etwas dauern");
    // Stays false if the handler never runs or meets another modal window, so a Tag that merely
    // kept its starting 0 cannot pass for an answer.
    bool asked = false;
    OnNextModal([&](QWidget* modal) {
        asked = modal == &dialog;
        switch (how) {
        case 0:
            dialog.OKBtn->click();
            break;
        case 1:
            // The key goes to the dialog, not to a button: QDialog hands Enter to its default
            // button, here OK.
            QTest::keyClick(modal, Qt::Key_Return);
            break;
        case 2:
            dialog.CancelBtn->click();
            break;
        case 3:
            QTest::keyClick(modal, Qt::Key_Escape);
            break;
        default:
            modal->close();
        }
    });
    dialog.exec();
    QVERIFY(asked);
    QVERIFY(!dialog.isVisible());
    // The answer is read from Tag; the result of exec() is not looked at.
    QCOMPARE(dialog.Tag, tag);

    // The caller resets an OK; a second question that is declined then reads 0.
    dialog.Tag = 0;
    OnNextModal([&](QWidget*) { dialog.CancelBtn->click(); });
    dialog.exec();
    QCOMPARE(dialog.Tag, 0);
}

void DialogsTest::confirmationLooks() {
    TForm3 dialog;
    QCOMPARE(dialog.windowTitle(), QString("???"));
    QCOMPARE(dialog.size(), QSize(279, 105));
    QCOMPARE(dialog.OKBtn->text(), QString("OK"));
    QCOMPARE(dialog.CancelBtn->text(), QString("Abbrechen"));
    QVERIFY(dialog.OKBtn->isDefault());
}

void DialogsTest::optionsShowIndentOnPaint() {
    // The dialog is given the label's address, so the label is declared first and destroyed last.
    QLabel indent("0");
    TForm4 options(&indent);
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    QCOMPARE(options.ComboBox1->currentText(), QString("0"));
    // Changed behind the dialog's back: the next paint shows it.
    indent.setText("25");
    // repaint() paints at once, where update() would only queue it, but does nothing on a hidden
    // widget; hence the wait for exposure above.
    options.repaint();
    QCOMPARE(options.ComboBox1->currentText(), QString("25"));
    // The refresh runs from label to combo box and must leave the label alone.
    QCOMPARE(indent.text(), QString("25"));
}

void DialogsTest::optionsHandIndentOverUnchecked_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("list value") << "30";
    QTest::newRow("not in the list") << "25";
    QTest::newRow("negative") << "-10";
    // Handed over as typed: a text that is no number is reported only when a listing uses the
    // indent.
    QTest::newRow("not a number") << "abc";
    QTest::newRow("empty") << "";
}

void DialogsTest::optionsHandIndentOverUnchecked() {
    QFETCH(QString, typed);
    QLabel indent("0");
    TForm4 options(&indent);
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    // The box already shows "0"; without the selection, typing "30" would add to it instead of
    // replacing it.
    options.ComboBox1->lineEdit()->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(options.ComboBox1->lineEdit(), Qt::Key_Delete);
    else
        QTest::keyClicks(options.ComboBox1->lineEdit(), typed);
    // The label has the text while the dialog is still open, with no button pressed.
    QCOMPARE(indent.text(), typed);
    // Painting shows the same text and leaves the caret where the user types.
    options.repaint();
    QCOMPARE(options.ComboBox1->currentText(), typed);
    QCOMPARE(options.ComboBox1->lineEdit()->cursorPosition(), typed.size());

    // Choosing from the list hands the value over too.
    options.ComboBox1->setCurrentIndex(6);
    // Index 6 is the seventh entry, 70, which no row types, so the label must have changed.
    QCOMPARE(indent.text(), QString("70"));
}

void DialogsTest::optionsCloseKeepsValue() {
    QLabel indent("0");
    TForm4 options(&indent);
    QCOMPARE(options.windowTitle(), QString("Listavo Optionen"));
    QVERIFY(!options.isModal());
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    options.ComboBox1->setEditText("40");
    QVERIFY(options.BitBtn1);
    options.BitBtn1->click();
    QVERIFY(!options.isVisible());
    QCOMPARE(indent.text(), QString("40"));
    // Shown again, it shows the value kept.
    indent.setText("15");
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    // The box takes the label's text when it paints, which may follow the exposure, so this polls.
    QTRY_COMPARE(options.ComboBox1->currentText(), QString("15"));
}

void DialogsTest::aboutBox() {
    TForm2 about;
    QCOMPARE(about.windowTitle(), QString("Listavo 1.6"));
    QCOMPARE(about.size(), QSize(468, 171));
    QCOMPARE(about.Image1->geometry().size(), QSize(467, 61));
    QVERIFY(!about.Image1->pixmap().isNull());
    QCOMPARE(about.Label2->text(), QString("Bitte unterstützt und besucht die folgende Seite"));
    QCOMPARE(about.Label1->text(), QString("Please support and visit this site:"));
    QVERIFY(about.Edit1->text().startsWith("https://"));
    QCOMPARE(about.Edit1->font().pointSize(), 12);
    QCOMPARE(about.BitBtn1->text(), QString("OK"));
    QVERIFY(about.BitBtn1->isDefault());
    // Enter takes the OK button.
    OnNextModal([&](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    QCOMPARE(about.exec(), int(QDialog::Accepted));
}

void DialogsTest::picturesLoad() {
    // Every picture of the program renders (the SVG support is installed and the files are
    // well-formed).
    int count = 0;
    // Without a subdirectories flag, the iterator stays in the top folder.
    for (QDirIterator it(":/listavo", {"*.svg"}); it.hasNext();) {
        const QString file = it.next();
        const QString name = QFileInfo(file).completeBaseName();
        const QImage image = Picture(name).pixmap(QSize(24, 24)).toImage();
        QVERIFY2(!image.isNull(), qPrintable(name));
        // A picture can load and still be blank; one pixel that is not fully transparent is enough
        // and ends both loops.
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(painted, qPrintable(name));
        ++count;
    }
    // With a wrong resource path the loop would run zero times and check nothing; at least 21
    // pictures must turn up.
    QVERIFY(count > 20);
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
