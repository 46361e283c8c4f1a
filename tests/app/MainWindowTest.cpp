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

// Checks the main window from outside: tests build a window, drive it by clicks, keys, menu
// triggers or direct handler calls, and compare the widgets' state with fixed expectations. Qt
// Test calls the private slots one after another, with init() ahead of each run so that every run
// starts on a new sample folder. Most tests get their window from quietWindow(); the About box
// test constructs TForm1 itself because it wants the box that opens on first show. Work that
// finishes later, such as tree reading, is awaited with the QTRY macros, and a handler for a modal
// dialog is armed before the action that opens it.
class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void startState();
    // A slot whose name ends in _data is not run as a test. It supplies the rows for the slot of
    // the same name without the ending, and that slot runs once per row.
    void layout_data();
    void layout();
    void everyButtonClickableInFull();
    void noCommandDisabled();
    void menuCaptions();
    void desktopKeys();
    void hoverFrameGoesWithTheMenu();
    void deepSelectionScrollsSideways();

    void toggleOption_data();
    void toggleOption();
    void restoredTagOnlyResetsTag();

    void columnWidthBox_data();
    void columnWidthBox();

    void hintOfControlUnderMouse();
    void hintOfNearestParent();

    void aboutOnFirstShowOnly();
    void infoCommands();
    void optionsDialogNotModal();

    void sortedLineStore();
    void settingsFileLocation();

private:
    // a.txt 12 bytes, B.txt 2000, c.txt 1234567 read-only, abcdefghij.txt 5.
    std::unique_ptr<TempTree> tree_;
};

// Runs before each test function and again before each data row. The assignment destroys the
// previous tree, so files added by one run, such as the folder made in desktopKeys, do not reach
// the next.
void MainWindowTest::init() {
    tree_ = sampleFolder();
}

void MainWindowTest::startState() {
    auto w = quietWindow();
    QCOMPARE(w->windowTitle(), QString("Listavo Version 1.6b"));
    QVERIFY(!w->windowIcon().isNull());
    // Options: path shown, time and path on, open everything off.
    QVERIFY(w->menu14->isChecked());
    QVERIFY(w->ZeitPfad->isChecked());
    QVERIFY(!w->Alles->isChecked());
    QCOMPARE(w->BPfad->text(), QString("/..."));
    // Flat stands for on, raised for off, so these three checks mirror the three ticks above: path
    // and time on, open everything off.
    QVERIFY(w->BPfad->flat());
    QVERIFY(w->BStempel->flat());
    QVERIFY(!w->BAlles->flat());
    // A Tag of 1 would change what the next call of an option's handler does, as
    // restoredTagOnlyResetsTag shows, so a new window has to start with 0.
    for (MenuItem* m : {w->menu14, w->ZeitPfad, w->Alles, w->menu15})
        QCOMPARE(m->Tag, 0);
    // Hidden state holders.
    QCOMPARE(w->Label2->text(), QString("0"));
    QVERIFY(w->Label2->isHidden());
    QCOMPARE(w->B30->Tag, 1);
    QCOMPARE(w->B30->text(), QString());
    QCOMPARE(w->ComboBox1->currentText(), QString("50"));
    QCOMPARE(w->ComboBox1->count(), 10);
    // Indexes start at 0, so 9 is the last of the ten entries; the same holds for index 10 of the
    // eleven file masks below.
    QCOMPARE(w->ComboBox1->itemText(9), QString("100"));
    QCOMPARE(w->ComboBox2->currentText(), QString("*.*"));
    QCOMPARE(w->ComboBox2->count(), 11);
    QCOMPARE(w->ComboBox2->itemText(10), QString("*.zip"));
    QCOMPARE(w->StopFlag.load(), false);
    // The other windows exist from the start.
    QVERIFY(w->Form2 && w->Form3 && w->Form4);
    QCOMPARE(w->Form4->windowTitle(), QString("Listavo Optionen"));
    // Hints go to the status bar, never to tool tips.
    const auto buttons = w->findChildren<SpeedButton*>();
    // findChildren searches the whole widget tree, so buttons inside the group boxes count too. A
    // button added to or taken from the toolbar changes this number and the list in
    // noCommandDisabled, which names the same 24.
    QCOMPARE(buttons.size(), 24);
    for (SpeedButton* b : buttons)
        QVERIFY2(b->toolTip().isEmpty(), qPrintable(b->objectName()));
    QCOMPARE(w->DB13->statusTip(),
             QString("DATEIEN DES GEWÄHLTEN VERZEICHNISSES MIT DATEIGRÖSSE/DATUM/ZEIT EINLESEN"));
    // These two buttons have no hint of their own. hintOfControlUnderMouse relies on that for
    // BPfad when it expects an empty status bar.
    QCOMPARE(w->BPfad->statusTip(), QString());
    QCOMPARE(w->BAlles->statusTip(), QString());
}

// Each place is relative to the control's own parent, so rows from different containers cannot be
// compared. DB1 at 8,16 and BSpeichern at 4,8 would overlap if they shared a parent.
void MainWindowTest::layout_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");
    QTest::newRow("BSpeichern") << "BSpeichern" << QRect(4, 8, 30, 30);
    QTest::newRow("BDrucken") << "BDrucken" << QRect(40, 8, 29, 30);
    QTest::newRow("BPfad") << "BPfad" << QRect(220, 8, 30, 30);
    QTest::newRow("DB7") << "DB7" << QRect(292, 8, 29, 30);
    QTest::newRow("BStempel") << "BStempel" << QRect(328, 8, 77, 30);
    QTest::newRow("BAlles") << "BAlles" << QRect(408, 8, 56, 30);
    QTest::newRow("BEnde") << "BEnde" << QRect(540, 8, 30, 30);
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(8, 40, 221, 53);
    QTest::newRow("DB1") << "DB1" << QRect(8, 16, 36, 30);
    QTest::newRow("DB14") << "DB14" << QRect(128, 16, 36, 30);
    // The box starts at x 168, while DB14 covers 128 to 163, which leaves four free pixels between
    // them. Moving either one by more than that brings back the overlap that
    // everyButtonClickableInFull looks for.
    QTest::newRow("ComboBox1") << "ComboBox1" << QRect(168, 24, 45, 21);
    QTest::newRow("GroupBox2") << "GroupBox2" << QRect(232, 40, 169, 53);
    QTest::newRow("DB20") << "DB20" << QRect(44, 12, 37, 33);
    QTest::newRow("B30") << "B30" << QRect(124, 12, 33, 33);
    QTest::newRow("SecretPanel1") << "SecretPanel1" << QRect(412, 44, 153, 49);
    QTest::newRow("DB6a") << "DB6a" << QRect(8, 12, 33, 30);
    QTest::newRow("DB6") << "DB6" << QRect(48, 12, 33, 30);
}

void MainWindowTest::layout() {
    QFETCH(QString, control);
    QFETCH(QRect, place);
    auto w = quietWindow();
    // Ties the row names to the widgets. Every name used in layout_data needs an entry here,
    // because QHash::value gives a null pointer for an unknown key and geometry() is then called
    // on it.
    const QHash<QString, QWidget*> controls = {{"BSpeichern", w->BSpeichern},
                                               {"BDrucken", w->BDrucken},
                                               {"BPfad", w->BPfad},
                                               {"DB7", w->DB7},
                                               {"BStempel", w->BStempel},
                                               {"BAlles", w->BAlles},
                                               {"BEnde", w->BEnde},
                                               {"GroupBox1", w->GroupBox1},
                                               {"DB1", w->DB1},
                                               {"DB14", w->DB14},
                                               {"ComboBox1", w->ComboBox1},
                                               {"GroupBox2", w->GroupBox2},
                                               {"DB20", w->DB20},
                                               {"B30", w->B30},
                                               {"SecretPanel1", w->SecretPanel1},
                                               {"DB6a", w->DB6a},
                                               {"DB6", w->DB6}};
    QCOMPARE(controls.value(control)->geometry(), place);
}

// The toolbar's controls lie side by side: at every pixel of a button, the button is what a
// click reaches (the column width box once lay over the details button).
void MainWindowTest::everyButtonClickableInFull() {
    auto w = quietWindow();
    w->show();
    // The buttons count as visible only once the window is shown, and the clicks below need a
    // window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const auto buttons = w->findChildren<SpeedButton*>();
    QVERIFY(!buttons.isEmpty());
    for (SpeedButton* b : buttons) {
        QVERIFY(b->isVisible());
        for (int x = 0; x < b->width(); ++x)
            for (int y = 0; y < b->height(); ++y) {
                // childAt expects window coordinates, while x and y count from the button's own
                // corner, and the button may sit inside a group box; mapTo adds up the offsets of
                // the parents between.
                const QPoint at = b->mapTo(w.get(), QPoint(x, y));
                QWidget* hit = w->childAt(at);
                // childAt returns the innermost widget at the point, so a child widget of the
                // button is accepted as well. A null result means that no child lies there, and
                // the message then says "nothing".
                QVERIFY2(hit == b || b->isAncestorOf(hit),
                         qPrintable(QString("%1 at %2,%3: %4")
                                        .arg(b->statusTip())
                                        .arg(x)
                                        .arg(y)
                                        .arg(hit ? hit->metaObject()->className() : "nothing")));
            }
    }
    // A real click on the middle of the details button runs its listing.
    QVERIFY(w->FileListBox1.setFolder(tree_->root()));
    // Sent as mouse events to the widget instead of calling click(), so the button's own press and
    // release handling is part of the test. The folder must be set first, since it is what the
    // listing reads.
    QTest::mouseClick(w->DB14, Qt::LeftButton, {}, w->DB14->rect().center());
    QVERIFY(listed(*w));
    // value(0) gives an empty string when the pane has no lines, so an empty listing fails the
    // check instead of reading past the end of the list.
    QVERIFY(paneLines(*w).value(0).startsWith("c.txt"));
}

void MainWindowTest::noCommandDisabled() {
    auto w = quietWindow();
    for (SpeedButton* b :
         {w->BPfad, w->BStempel, w->BAlles,   w->BInfo,      w->BEnde,    w->DB1,
          w->DB12,  w->DB13,     w->DB14,     w->BSpeichern, w->BDrucken, w->BKopieren,
          w->BUndo, w->BCount,   w->BSprache, w->BSort,      w->DB7,      w->BHilfe,
          w->DB5,   w->DB20,     w->DB21,     w->B30,        w->DB6a,     w->DB6})
        QVERIFY(b->isEnabled());
    for (MenuItem* m : {w->Menu2, w->Menu3, w->Menu6, w->Menu7, w->menu11, w->Sortieren1, w->menu15,
                        w->menu13, w->menu18, w->menu20, w->Menu9, w->menu21, w->ExportJson,
                        w->ExportCsv, w->ExportHtml, w->SaveSnapshot, w->CompareSnapshot})
        QVERIFY(m->isEnabled());
}

void MainWindowTest::menuCaptions() {
    auto w = quietWindow();
    QStringList menus;
    for (QAction* a : w->MainMenu1->actions())
        menus << a->text();
    // The ampersand belongs to the text: it marks the letter that opens the menu from the
    // keyboard.
    QCOMPARE(menus, QStringList({"Datei", "Bearbeiten", "&Aktion", "Optionen", "Hilfe"}));
    // Takes every action in menu order. A separator is an action with empty text, so adding one to
    // a menu puts an empty string into the list and the comparison fails.
    auto captions = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            out << a->text();
        return out;
    };
    QCOMPARE(captions(w->Menu1),
             QStringList({"Speichern...", "Exportieren", "Snapshot speichern...",
                          "Mit Snapshot vergleichen...",
                          "Mit Snapshot vergleichen (ausgewählter Ordner)...",
                          "Ordner katalogisieren …", "Im Katalog suchen …", "Drucken", "Ende"}));
    QCOMPARE(captions(w->ExportMenu), QStringList({"JSON...", "CSV...", "Webseite (HTML)..."}));
    QCOMPARE(captions(w->Menu5), QStringList({"Kopieren", "Undo"}));
    QCOMPARE(captions(w->Menu8),
             QStringList({"Dateien einlesen", "Dateien mit Dateigrösse einlesen",
                          "Dateien mit allen Angaben einlesen", "Nur Verzeichnisse einlesen",
                          "Mit Unterverzeichnissen einlesen", "Zeilen zählen", "Liste sortieren",
                          "Ordnerbaum neu einlesen", "Prüfsummen"}));
    QCOMPARE(captions(w->menu12),
             QStringList({"change language", "Schriftart", "Verzeichnispfad anzeigen",
                          "Zeit und Pfad eintragen", "Alles öffnen bei Tree", "weitere..."}));
    QCOMPARE(captions(w->menu16), QStringList({"Info", "Hilfe..."}));

    // Every command item says in the status bar what it does; the snapshot and the JSON
    // export say that they are the same file.
    for (QMenu* m : {w->Menu1, w->ExportMenu, w->Menu5, w->Menu8, w->menu12, w->menu16})
        for (QAction* a : m->actions())
            QVERIFY2(a->menu() || !a->statusTip().isEmpty(), qPrintable(a->text()));
    // Only a fragment of each hint is compared, so the rest of the wording can change freely.
    QVERIFY(w->SaveSnapshot->statusTip().contains("JSON-Export"));
    QVERIFY(w->ExportJson->statusTip().contains("wie ein Snapshot"));
    QVERIFY(w->CompareSnapshot->statusTip().contains("seinem eigenen Ordner"));
    QVERIFY(w->CompareHere->statusTip().contains("im Baum gewählten Ordner"));
}

// The keys users know from other desktop programs.
void MainWindowTest::desktopKeys() {
    auto w = quietWindow();
    const QList<std::pair<QAction*, QKeySequence>> keys = {
        {w->Menu2, QKeySequence("Ctrl+S")}, {w->Menu3, QKeySequence("Ctrl+P")},
        {w->Menu4, QKeySequence("Ctrl+Q")}, {w->menu18, QKeySequence("F1")},
        {w->ReadTree, QKeySequence("F5")},
    };
    for (const auto& [action, key] : keys)
        QCOMPARE(action->shortcut(), key);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Shortcuts go to the active window, so the window is activated before any key is sent.
    w->activateWindow();

    // Pressed in the pane, Ctrl+S opens the save dialog.
    w->RichEdit1->setFocus();
    QString title;
    // Armed before the key press, because the callback has to be waiting when the dialog appears.
    // It notes the title and closes the dialog, so nothing is saved.
    OnNextModal([&](QWidget* modal) {
        title = modal->windowTitle();
        modal->close();
    });
    QTest::keyClick(w->RichEdit1, Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(title, QString("Listavo SAVE"));

    // The pane's own editing keys: undo, redo, select all, cut, paste.
    w->RichEdit1->setText("");
    QTest::keyClicks(w->RichEdit1, "abc");
    QCOMPARE(w->RichEdit1->text(), QString("abc"));
    // The three letters typed in a row form a single undo step, so one Ctrl+Z empties the pane and
    // one Ctrl+Y brings back the whole word.
    QTest::keyClick(w->RichEdit1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->RichEdit1->text(), QString(""));
    QTest::keyClick(w->RichEdit1, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w->RichEdit1->text(), QString("abc"));
    QTest::keyClick(w->RichEdit1, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is the second key for redo; the undo just before gives it something to restore.
    QTest::keyClick(w->RichEdit1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w->RichEdit1->text(), QString("abc"));
    QTest::keyClick(w->RichEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->RichEdit1, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w->RichEdit1->text(), QString(""));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("abc"));
    // The cut text stays on the clipboard after a paste, so pasting twice gives "abcabc".
    QTest::keyClick(w->RichEdit1, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w->RichEdit1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->RichEdit1->text(), QString("abcabc"));
    QTest::keyClick(w->RichEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->RichEdit1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("abcabc"));

    // F5 reads the tree's open folders again: a new folder appears.
    // The tree reads in the background: the path and the folder's children are there once
    // it is idle.
    w->ShellTree1->SetPath(tree_->root());
    QTRY_VERIFY(w->ShellTree1->Idle());
    TShellnode* node = w->ShellTree1->Selected();
    QVERIFY(node);
    w->ShellTree1->Expand(node);
    // Expanding starts another read in the background. Counting before it ends would give too
    // small a number, and the comparison after F5 would then be off by more than the new folder.
    QTRY_VERIFY(w->ShellTree1->Idle());
    const int before = node->Count();
    tree_->dir("made-meanwhile");
    // Sent to the pane, not to the tree: the key has to work wherever the focus is in the window.
    QTest::keyClick(w->RichEdit1, Qt::Key_F5);
    // The same node pointer is used before and after F5, so the test also counts on the tree
    // keeping the nodes of its open folders while it reads them again.
    QTRY_COMPARE(node->Count(), before + 1);

    // F2 renames the folder selected in the tree; a click on it does not (its edit field
    // once took the next right-click for its own menu).
    QCOMPARE(w->ShellTree1->editTriggers(), QAbstractItemView::EditKeyPressed);
    w->ShellTree1->SetPath(tree_->path("folder-not-listed"));
    QTRY_VERIFY(w->ShellTree1->Idle());
    w->ShellTree1->setFocus();
    QTest::keyClick(w->ShellTree1, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    // The assignment sits inside the condition so that each new attempt searches again; the edit
    // field is a child of the viewport and exists only once editing has begun.
    QTRY_VERIFY((editor = w->ShellTree1->viewport()->findChild<QLineEdit*>()) &&
                editor->isVisible());
    QCOMPARE(editor->text(), QString("folder-not-listed"));
    // Escape gives up the edit, so the folder keeps its name on disk.
    QTest::keyClick(editor, Qt::Key_Escape);
}

// A folder deep below, selected in a narrow tree, comes into view sideways too.
void MainWindowTest::deepSelectionScrollsSideways() {
    std::string path = "deep";
    // Builds fourteen nested levels, numbered 0 to 13, which is why the selected node further down
    // must read "level-13-with-a-longer-name".
    for (int i = 0; i < 14; ++i)
        path += "/level-" + std::to_string(i) + "-with-a-longer-name";
    tree_->dir(path);
    auto w = quietWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Gives the tree only 200 pixels. The indentation of so many levels alone then pushes the
    // deepest caption out of view unless the tree scrolls sideways.
    w->Splitter1->setSizes({200, w->Splitter1->width() - 203});
    w->ShellTree1->SetPath(tree_->path(path));
    QTRY_VERIFY(w->ShellTree1->Idle());
    TShellnode* node = w->ShellTree1->Selected();
    QVERIFY(node);
    QCOMPARE(node->text(0), QString("level-13-with-a-longer-name"));
    QTRY_VERIFY(w->ShellTree1->horizontalScrollBar()->value() > 0);
    // The caption in full: its start and its end.
    const QRect item = w->ShellTree1->visualItemRect(node);
    // The item's rectangle is in viewport coordinates, so a negative left means that the start is
    // cut off. The end is reckoned from left, icon and text width: with left 10, an icon of 16 and
    // a text of 150 it is 176, which fits a viewport of 180.
    const int end = item.left() + w->ShellTree1->iconSize().width() +
                    w->ShellTree1->fontMetrics().horizontalAdvance(node->text(0));
    QVERIFY2(item.left() >= 0 && end <= w->ShellTree1->viewport()->width(),
             qPrintable(QString("%1 to %2").arg(item.left()).arg(end)));
}

// A menu that closes over a toolbar button leaves no hover frame on it.
void MainWindowTest::hoverFrameGoesWithTheMenu() {
    auto w = quietWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Parks the real pointer in the far corner, away from the toolbar, so that nothing but a
    // leftover flag can make the button look hovered.
    QCursor::setPos(w->mapToGlobal(QPoint(w->width() - 5, w->height() - 5)));
    // Sets by hand the flag that Qt sets when the pointer enters a widget, as if the menu had
    // opened while the button was hovered.
    w->BSpeichern->setAttribute(Qt::WA_UnderMouse, true);
    w->Menu1->popup(w->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(w->Menu1->isVisible());
    w->Menu1->hide();
    QTRY_VERIFY(!w->BSpeichern->testAttribute(Qt::WA_UnderMouse));
}

// Each option: its item, its button, and the way the user reaches it.
void MainWindowTest::toggleOption_data() {
    QTest::addColumn<int>("option"); // 0 menu14/BPfad, 1 ZeitPfad/BStempel, 2 Alles/BAlles
    QTest::addColumn<bool>("byButton");
    // Three options in two ways give six rows, from "path by button" to "open all by menu".
    for (int o = 0; o < 3; ++o)
        for (bool byButton : {true, false})
            QTest::addRow("%s by %s",
                          o == 0   ? "path"
                          : o == 1 ? "time stamp"
                                   : "open all",
                          byButton ? "button" : "menu")
                << o << byButton;
}

void MainWindowTest::toggleOption() {
    QFETCH(int, option);
    QFETCH(bool, byButton);
    auto w = quietWindow();
    // Both arrays are indexed by the option number of the data row, so their order must match each
    // other and the numbering in toggleOption_data.
    MenuItem* item[] = {w->menu14, w->ZeitPfad, w->Alles};
    SpeedButton* button[] = {w->BPfad, w->BStempel, w->BAlles};
    MenuItem* M = item[option];
    SpeedButton* B = button[option];
    auto click = [&] {
        if (byButton)
            B->click();
        else
            M->trigger();
    };
    const bool start = M->isChecked();
    // The state is reckoned from where the option started, so the loop suits options that begin on
    // or off. The path option starts on and goes off, on, off, on; open all starts off and goes
    // the other way round.
    for (int i = 1; i <= 4; ++i) {
        click();
        const bool on = (i % 2 == 0) ? start : !start;
        QCOMPARE(M->isChecked(), on);
        QCOMPARE(B->flat(), on); // flat while on, raised while off
        QCOMPARE(M->Tag, 0);
        if (option == 0)
            QCOMPARE(w->BPfad->text(), QString(on ? "/..." : "..."));
    }
    // Only the path option changes BPfad's caption.
    if (option != 0)
        QCOMPARE(w->BPfad->text(), QString("/..."));
}

// With Tag at 1, the handler leaves the option ticked and sets Tag back to 0 instead of flipping
// it. Tried from both sides: ZeitPfad is ticked and stays so, menu14 is unticked and becomes
// ticked.
void MainWindowTest::restoredTagOnlyResetsTag() {
    auto w = quietWindow();
    // As restored from the settings: ticked with Tag 1.
    w->ZeitPfad->Tag = 1;
    // Calls the handler directly, without a click. A click on a checkable item would first change
    // the tick by itself and so disturb the state being set up.
    w->ZeitPfadClick(w->BStempel);
    QVERIFY(w->ZeitPfad->isChecked());
    QVERIFY(w->BStempel->flat());
    QCOMPARE(w->ZeitPfad->Tag, 0);
    // The next call flips as usual.
    w->ZeitPfadClick(w->BStempel);
    QVERIFY(!w->ZeitPfad->isChecked());
    QVERIFY(!w->BStempel->flat());

    // Unticked with Tag 1: the call ticks it, and the Tag ends at 0.
    w->menu14->setChecked(false);
    w->menu14->Tag = 1;
    w->menu14Click(w->menu14);
    QVERIFY(w->menu14->isChecked());
    QVERIFY(w->BPfad->flat());
    QCOMPARE(w->BPfad->text(), QString("/..."));
    QCOMPARE(w->menu14->Tag, 0);
}

// Text that reads as a whole number within 32 bits stays exactly as typed, blanks and minus sign
// included; anything else turns into "50". That is also the text the box starts with.
void MainWindowTest::columnWidthBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("letters") << "abc"
                             << "50";
    QTest::newRow("single digit") << "7"
                                  << "7";
    QTest::newRow("negative") << "-5"
                              << "-5";
    QTest::newRow("blanks around") << " 30 "
                                   << " 30 ";
    QTest::newRow("digits and letters") << "30x"
                                        << "50";
    // The largest signed 32-bit number is 2147483647, so 5000000000 does not fit, although it
    // consists of digits only.
    QTest::newRow("beyond 32 bits") << "5000000000"
                                    << "50";
    QTest::newRow("decimal point") << "2.5"
                                   << "50";
}

void MainWindowTest::columnWidthBox() {
    QFETCH(QString, typed);
    QFETCH(QString, result);
    auto w = quietWindow();
    // No events are processed before the next line, so the correction has to happen while the text
    // is being set.
    w->ComboBox1->setEditText(typed);
    QCOMPARE(w->ComboBox1->currentText(), result);
}

void MainWindowTest::hintOfControlUnderMouse() {
    auto w = quietWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Moves the pointer to three pixels inside the lower right corner, lets the events run and
    // reads what the status bar shows. The calls build on each other: each hint has to replace the
    // one before.
    auto hover = [&](QWidget* target) {
        QTest::mouseMove(target, QPoint(target->width() - 3, target->height() - 3));
        QCoreApplication::processEvents();
        return w->StatusBar1->currentMessage();
    };
    QCOMPARE(hover(w->DB13), w->DB13->statusTip());
    QCOMPARE(hover(w->BEnde), QString("Beendet das Programm"));
    // Disabled buttons still tell what they do.
    QCOMPARE(hover(w->BSpeichern), QString("Den Text als Datei speichern"));
    // No hint of its own, none in the parents.
    QCOMPARE(hover(w->BPfad), QString());
    QCOMPARE(hover(w->DB6), w->DB6->statusTip());
    // Comes straight after a button with a hint, so it also shows that the old message is cleared
    // when the pointer reaches a control without one.
    QCOMPARE(hover(w->RichEdit1), QString());
    QCOMPARE(w->DB13->toolTip(), QString());
}

void MainWindowTest::hintOfNearestParent() {
    HintTracker tracker;
    QWidget window;
    window.resize(200, 100);
    auto* panel = new QWidget(&window);
    panel->setGeometry(0, 0, 100, 100);
    panel->setStatusTip("panel hint");
    // Has no status tip, so the hint must come from the panel around it.
    auto* child = new QWidget(panel);
    child->setGeometry(10, 10, 50, 50);
    auto* own = new QWidget(panel);
    own->setGeometry(70, 10, 20, 20);
    own->setStatusTip("own hint");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseMove(child, QPoint(5, 5));
    QTRY_COMPARE(tracker.hint(), QString("panel hint"));
    QTest::mouseMove(own, QPoint(5, 5));
    QTRY_COMPARE(tracker.hint(), QString("own hint"));
    // Back onto the panel itself.
    QTest::mouseMove(panel, QPoint(95, 95));
    // The point 95,95 lies in the panel but outside both children, which end at 60,60 and 90,30.
    QTRY_COMPARE(tracker.hint(), QString("panel hint"));
    // At x 150 the pointer is right of the panel, which ends at 100. The window has no hint
    // either, so the text becomes empty.
    QTest::mouseMove(&window, QPoint(150, 50));
    QTRY_COMPARE(tracker.hint(), QString());
}

void MainWindowTest::aboutOnFirstShowOnly() {
    TForm1 w;
    int shown = 0;
    QString title;
    auto closeAbout = [&](QWidget* modal) {
        ++shown;
        title = modal->windowTitle();
        QCOMPARE(modal, static_cast<QWidget*>(w.Form2));
        w.Form2->BitBtn1->click();
    };
    OnNextModal(closeAbout);
    w.show();
    // The box need not be open when show() returns, so the test waits for the callback to have
    // run.
    QTRY_COMPARE(shown, 1);
    QCOMPARE(title, QString("Listavo 1.6"));
    QTRY_VERIFY(!w.Form2->isVisible());
    // Hidden and shown again: no second About box.
    int again = 0;
    // Held in a QPointer because the timer may be gone by the time it is deleted below. The
    // pointer is then null, and deleting null does nothing.
    QPointer<QTimer> watch = OnNextModal([&](QWidget* modal) {
        ++again;
        modal->close();
    });
    w.hide();
    w.show();
    // A few rounds of events give a second box the chance to appear; without them the count would
    // be 0 simply because nothing had run yet.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // Ends the watch before the test returns, since its callback refers to a local variable and
    // would otherwise wait for the next test's dialog.
    delete watch.data();
    QCOMPARE(again, 0);
}

void MainWindowTest::infoCommands() {
    auto w = quietWindow();
    int shown = 0;
    OnNextModal([&](QWidget* modal) {
        ++shown;
        QCOMPARE(modal, static_cast<QWidget*>(w->Form2));
        w->Form2->close();
    });
    w->menu17->trigger();
    // Checked without waiting: the trigger returns only after the box has been closed by the
    // callback.
    QCOMPARE(shown, 1);
    // The flag must be down again once the box is closed; the second half checks that it is up
    // while the box is open.
    QCOMPARE(w->StopFlag.load(), false);

    OnNextModal([&](QWidget* modal) {
        ++shown;
        // The stop flag is up while the About box is open.
        QVERIFY(w->StopFlag.load());
        static_cast<TForm2*>(modal)->BitBtn1->click();
    });
    w->BInfo->click();
    QCOMPARE(shown, 2);
}

void MainWindowTest::optionsDialogNotModal() {
    auto w = quietWindow();
    w->weitere1->trigger();
    QVERIFY(w->Form4->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!w->Form4->isModal());
    // Again while open: still one dialog, still open.
    w->weitere1->trigger();
    // A second trigger must not act as a switch that hides the dialog.
    QVERIFY(w->Form4->isVisible());
    w->Form4->close();
}

void MainWindowTest::sortedLineStore() {
    auto w = quietWindow();
    QVERIFY(w->ListBox1.empty());
    for (const char* line : {"c.txt", "B.txt", "a.txt", "          <x>", "b.txt"})
        w->ListBox1.add(line);
    // Header lines first; letter case ignored, equal texts in the order of their bytes.
    QStringList sorted;
    for (const auto& line : w->ListBox1.lines())
        sorted << QString::fromStdString(line);
    QCOMPARE(sorted, QStringList({"          <x>", "a.txt", "B.txt", "b.txt", "c.txt"}));
    // The digit sorts after the header line, which begins with blanks, and before the letters, so
    // it lands at index 1.
    w->ListBox1.add("0");
    QCOMPARE(w->ListBox1.lines()[1], std::string("0"));
    w->ListBox1.clear();
    QCOMPARE(w->ListBox1.size(), size_t(0));
}

void MainWindowTest::settingsFileLocation() {
    QTemporaryDir exe, config;
    // No file beside the program: the user's configuration folder.
    QCOMPARE(listavo::SettingsStore::Locate(exe.path(), config.path()),
             config.path() + "/listavo/listavo.ini");
    // A file beside the program in a writable folder: portable mode.
    QFile beside(exe.path() + "/listavo.ini");
    // Opening for writing creates the file. It stays empty, so its presence alone decides the
    // location, not its contents.
    QVERIFY(beside.open(QIODevice::WriteOnly));
    beside.close();
    QCOMPARE(listavo::SettingsStore::Locate(exe.path(), config.path()),
             exe.path() + "/listavo.ini");
    // The window uses the executable's folder.
    auto w = quietWindow();
    // Both possible locations end this way, so the check does not depend on whether a settings
    // file lies beside the test program.
    QVERIFY(w->IniFileName.endsWith("/listavo.ini"));
}

// Supplies main(), which creates the application object and runs the slots. The class is declared
// in a source file, so the moc output has to be included after it.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
