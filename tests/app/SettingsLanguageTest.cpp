// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's stored settings (through a settings file in a temporary folder) and
// its language switch, the start in English with a command-line argument included.

#include "LanguageRows.h"
#include "ModalHelper.h"
#include "TempTree.h"
#include "TForm1.h"
#include "TForm3.h"
#include "TForm4.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

// A window on a settings file of the test's own, without the About box.
std::unique_ptr<TForm1> windowOn(const QString& ini) {
    auto w = std::make_unique<TForm1>();
    w->AboutOnFirstShow = false;
    w->IniFileName = ini;
    // Run with arguments (test functions named), the window starts in English.
    if (w->menu15->Tag == 1)
        w->menu15Click(w->menu15);
    return w;
}

void writeIni(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The text of a row of the former language table as the window shows it.
QString shownText(TForm1& w, const FormerLanguageRow& row) {
    const QString name = QString::fromLatin1(row.control);
    const QHash<QString, QObject*> controls = {{"Menu1", w.Menu1},
                                               {"Menu2", w.Menu2},
                                               {"Menu3", w.Menu3},
                                               {"Menu4", w.Menu4},
                                               {"Menu5", w.Menu5},
                                               {"Menu6", w.Menu6},
                                               {"Menu7", w.Menu7},
                                               {"Menu8", w.Menu8},
                                               {"Menu9", w.Menu9},
                                               {"menu10", w.menu10},
                                               {"menu11", w.menu11},
                                               {"menu12", w.menu12},
                                               {"menu13", w.menu13},
                                               {"menu14", w.menu14},
                                               {"menu15", w.menu15},
                                               {"menu16", w.menu16},
                                               {"menu17", w.menu17},
                                               {"menu18", w.menu18},
                                               {"Menu19", w.Menu19},
                                               {"menu20", w.menu20},
                                               {"Sortieren1", w.Sortieren1},
                                               {"ZeitPfad", w.ZeitPfad},
                                               {"Alles", w.Alles},
                                               {"BSpeichern", w.BSpeichern},
                                               {"BDrucken", w.BDrucken},
                                               {"BKopieren", w.BKopieren},
                                               {"BUndo", w.BUndo},
                                               {"BCount", w.BCount},
                                               {"BSprache", w.BSprache},
                                               {"BPfad", w.BPfad},
                                               {"BSort", w.BSort},
                                               {"BStempel", w.BStempel},
                                               {"BAlles", w.BAlles},
                                               {"BInfo", w.BInfo},
                                               {"BHilfe", w.BHilfe},
                                               {"BEnde", w.BEnde},
                                               {"DB1", w.DB1},
                                               {"DB12", w.DB12},
                                               {"DB13", w.DB13},
                                               {"DB14", w.DB14},
                                               {"DB5", w.DB5},
                                               {"DB6", w.DB6},
                                               {"DB6a", w.DB6a},
                                               {"DB7", w.DB7},
                                               {"DB20", w.DB20},
                                               {"DB21", w.DB21},
                                               {"B30", w.B30},
                                               {"Label1", w.Label1},
                                               {"GroupBox1", w.GroupBox1},
                                               {"menu21", w.menu21},
                                               {"ExportMenu", w.ExportMenu},
                                               {"SaveSnapshot", w.SaveSnapshot},
                                               {"CompareSnapshot", w.CompareSnapshot},
                                               {"ExportHtml", w.ExportHtml},
                                               {"ReadTree", w.ReadTree},
                                               {"CompareHere", w.CompareHere},
                                               {"Checksums", w.Checksums},
                                               {"CatalogueAdd", w.CatalogueAdd},
                                               {"CatalogueSearch", w.CatalogueSearch},
                                               {"ExportJson", w.ExportJson},
                                               {"ExportCsv", w.ExportCsv}};
    QObject* control = controls.value(name);
    if (!control)
        return "<no control " + name + ">";
    if (row.hint) {
        if (auto* a = qobject_cast<QAction*>(control))
            return a->statusTip();
        return qobject_cast<QWidget*>(control)->statusTip();
    }
    if (auto* m = qobject_cast<QMenu*>(control))
        return m->title();
    if (auto* a = qobject_cast<QAction*>(control))
        return a->text();
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(control))
        return l->text();
    return qobject_cast<QGroupBox*>(control)->title();
}

} // namespace

class SettingsLanguageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void firstRunDefaults();
    void firstStartPlacement_data();
    void firstStartPlacement();
    void roundTripThroughEnde();
    void entriesThatDoNotFitAreSkipped();
    void damagedFileStartsWithDefaults();
    void treePaneWidthKept();
    void unreachableTreeFolderKept_data();
    void unreachableTreeFolderKept();
    void unwritableFileReportedOnceAtClose();
    void neverShownWindowWritesNothing();
    void loadedBeforeAboutBox();

    void switchToEnglishAndBack();
    void dialogsFollowTheLanguage();
    void confirmationQuestionFollowsTheLanguage();
    void frenchFromTheOptions();
    void startLanguageFromFirstArgument_data();
    void startLanguageFromFirstArgument();

private:
    QTemporaryDir config_;
    std::unique_ptr<TempTree> dir_;
    QString ini_;
};

void SettingsLanguageTest::initTestCase() {
    // Nothing reads or writes the user's own settings.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void SettingsLanguageTest::init() {
    dir_ = std::make_unique<TempTree>();
    ini_ = QString::fromStdString(dir_->path("conf/listavo.ini"));
}

void SettingsLanguageTest::firstRunDefaults() {
    auto w = windowOn(ini_);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // A comfortable part of the screen, in its middle, and a tree for the names of a few
    // levels (not the smallest layout in a corner).
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = FirstStartFrame(screen);
    QCOMPARE(w->size(), frame.size());
    QCOMPARE(w->pos(), frame.topLeft());
    QCOMPARE(w->Splitter1->sizes().value(0), FirstStartTreeWidth(frame.width()));
    QVERIFY(w->menu14->isChecked());
    QVERIFY(w->ZeitPfad->isChecked());
    QVERIFY(!w->Alles->isChecked());
    QVERIFY(w->BPfad->flat());
    QCOMPARE(w->BPfad->text(), QString("/..."));
    QVERIFY(w->BStempel->flat());
    QVERIFY(!w->BAlles->flat());
    QCOMPARE(w->Label2->text(), QString("0"));
    QVERIFY(!QFile::exists(ini_));

    // Closing writes the file (its folder is made): a text file with one section.
    w->close();
    QVERIFY(QFile::exists(ini_));
    QSettings s(ini_, QSettings::IniFormat);
    QCOMPARE(s.childGroups(), QStringList({"position"}));
    s.beginGroup("position");
    for (const char* key : {"menu14.Checked", "ZeitPfad.Checked", "Alles.Checked", "BAlles.Flat",
                            "BStempel.Flat", "Alles.Tag", "ZeitPfad.Tag", "menu14.Tag",
                            "RichEdit1.Font", "ShellTree1.Path", "Label2.Caption"})
        QVERIFY2(s.contains(key), key);
    QCOMPARE(s.value("ZeitPfad.Checked").toString(), QString("true"));
    QCOMPARE(s.value("ShellTree1.Path").toString(), QString("/"));
}

void SettingsLanguageTest::firstStartPlacement_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("tree");
    // Seven tenths of the width and three quarters of the height, at most 16:10, centred.
    QTest::newRow("full HD") << QRect(0, 0, 1920, 1040) << QRect(336, 130, 1248, 780) << 374;
    QTest::newRow("laptop") << QRect(0, 0, 1366, 728) << QRect(246, 91, 873, 546) << 261;
    QTest::newRow("4K") << QRect(0, 0, 3840, 2120) << QRect(648, 265, 2544, 1590) << 420;
    QTest::newRow("second screen")
        << QRect(1920, 0, 1280, 1024) << QRect(2112, 128, 896, 768) << 268;
    // Never smaller than the window's layout, nor larger than the screen.
    QTest::newRow("small") << QRect(0, 0, 800, 600) << QRect(112, 75, 576, 450) << 240;
    QTest::newRow("tiny") << QRect(0, 0, 500, 400) << QRect(0, 0, 500, 400) << 240;
}

void SettingsLanguageTest::firstStartPlacement() {
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    QFETCH(int, tree);
    QCOMPARE(FirstStartFrame(available), frame);
    QCOMPARE(FirstStartTreeWidth(frame.width()), tree);
}

void SettingsLanguageTest::roundTripThroughEnde() {
    const std::string folder = dir_->dir("chosen/folder");
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(13);
    font.setBold(true);
    font.setItalic(true);
    {
        auto w = windowOn(ini_);
        w->show();
        w->resize(700, 480);
        w->move(40, 50);
        w->BStempel->click(); // "Zeit und Pfad eintragen" off
        w->BAlles->click();   // "Alles öffnen bei Tree" on
        w->BPfad->click();    // "Verzeichnispfad anzeigen" off
        w->RichEdit1->setPaneFont(font);
        w->Label2->setText("30");
        w->ShellTree1->SetPath(folder);
        QTRY_COMPARE(QString::fromStdString(w->ShellTree1->Path()), QString::fromStdString(folder));
        w->menu15Click(w->menu15); // the language is not stored
        // "Ende" closes the window, which writes the settings once.
        w->Menu4->trigger();
        QVERIFY(!w->isVisible());
    }
    auto w = windowOn(ini_);
    w->show();
    QVERIFY(!w->ZeitPfad->isChecked());
    QVERIFY(!w->BStempel->flat());
    QVERIFY(w->Alles->isChecked());
    QVERIFY(w->BAlles->flat());
    QVERIFY(!w->menu14->isChecked());
    // The path button follows its restored option.
    QVERIFY(!w->BPfad->flat());
    QCOMPARE(w->BPfad->text(), QString("..."));
    QCOMPARE(w->Label2->text(), QString("30"));
    QCOMPARE(w->RichEdit1->paneFont().family(), font.family());
    QCOMPARE(w->RichEdit1->paneFont().pointSize(), 13);
    QVERIFY(w->RichEdit1->paneFont().bold() && w->RichEdit1->paneFont().italic());
    QTRY_COMPARE(QString::fromStdString(w->ShellTree1->Path()), QString::fromStdString(folder));
    QCOMPARE(w->pos(), QPoint(40, 50));
    QCOMPARE(w->size(), QSize(700, 480));
    for (MenuItem* m : {w->menu14, w->ZeitPfad, w->Alles})
        QCOMPARE(m->Tag, 0);
    QCOMPARE(w->menu15->Tag, 0);
    QCOMPARE(w->BStempel->text(), QString("Zeitstempel"));
    // The options go on toggling from their restored state.
    w->BStempel->click();
    QVERIFY(w->ZeitPfad->isChecked() && w->BStempel->flat());
}

void SettingsLanguageTest::entriesThatDoNotFitAreSkipped() {
    QDir().mkpath(QFileInfo(ini_).path());
    writeIni(ini_, "[position]\n"
                   "menu14.Checked=vielleicht\n"
                   "ZeitPfad.Checked=false\n"
                   "Alles.Checked=true\n"
                   "BAlles.Flat=true\n"
                   "BStempel.Flat=false\n"
                   "Alles.Tag=1\n"
                   "menu14.Tag=eins\n"
                   "RichEdit1.Font=\n"
                   "ShellTree1.Path=/no/such/folder/anywhere\n"
                   "Label2.Caption=45\n"
                   "WindowWidth=breit\n"
                   "WindowHeight=300\n");
    auto w = windowOn(ini_);
    const QFont font = w->RichEdit1->paneFont();
    w->show();
    QVERIFY(w->menu14->isChecked()); // no truth value: kept
    QVERIFY(!w->ZeitPfad->isChecked());
    QVERIFY(w->Alles->isChecked());
    QVERIFY(w->BAlles->flat());
    QVERIFY(!w->BStempel->flat());
    QCOMPARE(w->Alles->Tag, 1);
    QCOMPARE(w->menu14->Tag, 0);
    QCOMPARE(w->RichEdit1->paneFont(), font);
    QCOMPARE(w->Label2->text(), QString("45"));
    // Half a size is no size: the window comes up as on a first start.
    QCOMPARE(w->size(),
             FirstStartFrame(QGuiApplication::primaryScreen()->availableGeometry()).size());
    // A restored Tag of 1 makes the next click only reset it; the one after flips.
    w->BAlles->click();
    QVERIFY(w->Alles->isChecked() && w->BAlles->flat());
    QCOMPARE(w->Alles->Tag, 0);
    w->BAlles->click();
    QVERIFY(!w->Alles->isChecked() && !w->BAlles->flat());
}

void SettingsLanguageTest::damagedFileStartsWithDefaults() {
    QDir().mkpath(QFileInfo(ini_).path());
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 37) % 256);
    writeIni(ini_, junk);
    auto w = windowOn(ini_);
    w->show();
    QVERIFY(w->menu14->isChecked());
    QVERIFY(w->ZeitPfad->isChecked());
    QCOMPARE(w->Label2->text(), QString("0"));
    // Closing replaces it with a readable file.
    int boxes = 0;
    QPointer<QTimer> watch = OnNextModal([&](QWidget* modal) {
        ++boxes;
        modal->close();
    });
    w->close();
    delete watch.data();
    QCOMPARE(boxes, 0);
    QSettings s(ini_, QSettings::IniFormat);
    QCOMPARE(s.value("position/Label2.Caption").toString(), QString("0"));
    QFile aside(ini_ + ".damaged");
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), junk);
}

void SettingsLanguageTest::treePaneWidthKept() {
    {
        // A file of an earlier version, without the width: the pane starts as on a first
        // start, wide enough for the names of a few levels.
        QDir().mkpath(QFileInfo(ini_).path());
        writeIni(ini_, "[position]\nLabel2.Caption=0\n");
        auto w = windowOn(ini_);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->Splitter1->sizes().value(0), FirstStartTreeWidth(w->width()));
        QVERIFY(w->Splitter1->sizes().value(0) >= 240);
        // Dragged wider, as the user does for deep names.
        const int total = w->Splitter1->sizes().value(0) + w->Splitter1->sizes().value(1);
        w->Splitter1->setSizes({310, total - 310});
        w->close();
    }
    QSettings s(ini_, QSettings::IniFormat);
    QCOMPARE(s.value("position/Panel1.Width").toString(), QString("310"));
    auto w = windowOn(ini_);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->Splitter1->sizes().value(0), 310);
    // A wider window gives its room to the text.
    w->resize(w->width() + 200, w->height());
    QTRY_COMPARE(w->Splitter1->sizes().value(0), 310);
}

void SettingsLanguageTest::unreachableTreeFolderKept_data() {
    QTest::addColumn<QString>("stored");
    std::string deep = "/tmp";
    while (deep.size() <= PATH_MAX)
        deep += "/" + std::string(200, 'd');
    QTest::newRow("longer than PATH_MAX") << QString::fromStdString(deep);
    QTest::newRow("gone") << "gone/below"; // below the test's own folder
}

// A stored folder the tree cannot open is written back as it was while the user leaves the
// tree where it went instead; a folder the user picks replaces it.
void SettingsLanguageTest::unreachableTreeFolderKept() {
    QFETCH(QString, stored);
    if (QDir::isRelativePath(stored))
        stored = QString::fromStdString(dir_->path(stored.toStdString()));
    QDir().mkpath(QFileInfo(ini_).path());
    writeIni(ini_, "[position]\nShellTree1.Path=" + stored.toUtf8() + "\n");
    {
        auto w = windowOn(ini_);
        w->show();
        QTRY_VERIFY(w->ShellTree1->Idle());
        QVERIFY(QString::fromStdString(w->ShellTree1->Path()) != stored);
        w->close();
    }
    QCOMPARE(QSettings(ini_, QSettings::IniFormat).value("position/ShellTree1.Path").toString(),
             stored);

    const std::string picked = dir_->dir("picked");
    {
        auto w = windowOn(ini_);
        w->show();
        w->ShellTree1->SetPath(picked);
        QTRY_COMPARE(w->ShellTree1->Path(), picked);
        w->close();
    }
    QCOMPARE(QSettings(ini_, QSettings::IniFormat).value("position/ShellTree1.Path").toString(),
             QString::fromStdString(picked));
}

void SettingsLanguageTest::unwritableFileReportedOnceAtClose() {
    // The settings folder would lie below a file: it cannot be made, not even by root.
    dir_->file("blocker");
    auto w = windowOn(QString::fromStdString(dir_->path("blocker/listavo/listavo.ini")));
    w->show();
    QVERIFY(w->menu14->isChecked());
    w->BStempel->click();
    ClosedModal seen;
    CloseNextModal(seen);
    w->BEnde->click();
    QCOMPARE(seen.count, 1);
    QVERIFY2(seen.text.contains("blocker"), qPrintable(seen.text));
    QVERIFY(!w->isVisible());
}

void SettingsLanguageTest::neverShownWindowWritesNothing() {
    auto w = windowOn(ini_);
    w->close();
    QVERIFY(!QFile::exists(ini_));
}

void SettingsLanguageTest::loadedBeforeAboutBox() {
    QDir().mkpath(QFileInfo(ini_).path());
    writeIni(ini_, "[position]\nZeitPfad.Checked=false\nLabel2.Caption=30\n");
    TForm1 w;
    w.IniFileName = ini_;
    QString indentWhileAbout;
    bool optionWhileAbout = true;
    OnNextModal([&](QWidget* modal) {
        indentWhileAbout = w.Label2->text();
        optionWhileAbout = w.ZeitPfad->isChecked();
        modal->close();
    });
    w.show();
    QTRY_COMPARE(indentWhileAbout, QString("30"));
    QVERIFY(!optionWhileAbout);
}

void SettingsLanguageTest::switchToEnglishAndBack() {
    auto w = windowOn(ini_);
    // Every text of the former language table, as built, in English, and in German again.
    for (const auto& row : FormerLanguageRows)
        QCOMPARE(shownText(*w, row), QString::fromUtf8(row.start));
    // Qt's own dialogs and buttons speak the interface's language (Qt's translations).
    const char* replace = "%1 already exists.\nDo you want to replace it?";
    auto qtText = [replace] {
        return QStringList{QCoreApplication::translate("QPlatformTheme", "Cancel"),
                           QCoreApplication::translate("QFileDialog", replace)};
    };
    QCOMPARE(qtText().at(0), QString("Abbrechen"));
    QVERIFY2(qtText().at(1) != QString(replace), qPrintable(qtText().at(1)));

    w->BSprache->click();
    QCOMPARE(w->menu15->Tag, 1);
    for (const auto& row : FormerLanguageRows)
        QCOMPARE(shownText(*w, row), QString::fromUtf8(row.english));
    QCOMPARE(w->menu15->text(), QString("Sprache aendern"));
    QCOMPARE(w->BSprache->statusTip(), QString::fromUtf8("deutsche benutzerführung"));
    QCOMPARE(w->Alles->text(), QString("full expand on tree"));
    // The options dialog's item follows too; the path button's caption belongs to its option.
    QCOMPARE(w->weitere1->text(), QString("more..."));
    QCOMPARE(w->BPfad->text(), QString("/..."));
    QCOMPARE(qtText(), QStringList({"Cancel", replace}));

    w->menu15->trigger();
    QCOMPARE(w->menu15->Tag, 0);
    for (const auto& row : FormerLanguageRows)
        QCOMPARE(shownText(*w, row), QString::fromUtf8(row.german));
    // Captions German again, hints in small letters from now on.
    QCOMPARE(w->Menu8->title(), QString("Aktion"));
    QCOMPARE(w->DB5->statusTip(), QString("nur verzeichnis-namen einlesen (ohne dateien)"));
    QCOMPARE(w->BSprache->statusTip(), QString("change the language"));
    QCOMPARE(w->weitere1->text(), QString("weitere..."));
    QCOMPARE(qtText().at(0), QString("Abbrechen"));
    // A third switch is the first again.
    w->BSprache->click();
    for (const auto& row : FormerLanguageRows)
        QCOMPARE(shownText(*w, row), QString::fromUtf8(row.english));
}

// The dialogs take the language switched to, also one that is open meanwhile.
void SettingsLanguageTest::dialogsFollowTheLanguage() {
    auto w = windowOn(ini_);
    w->weitere1->trigger();
    QTRY_VERIFY(w->Form4->isVisible());
    auto texts = [&] {
        return QStringList{w->Form4->windowTitle(), w->Form4->Label1->text(),
                           w->Form4->BitBtn1->text(), w->Form3->OKBtn->text(),
                           w->Form3->CancelBtn->text()};
    };
    const QStringList german = {"Listavo Optionen", "Seiteneinzug:", QString::fromUtf8("Schließen"),
                                "OK", "Abbrechen"};
    const QStringList english = {"Listavo options", "Page indent:", "Close", "OK", "Cancel"};
    QCOMPARE(texts(), german);
    w->BSprache->click();
    QTRY_COMPARE(texts(), english);
    w->BSprache->click();
    QTRY_COMPARE(texts(), german);
}

void SettingsLanguageTest::confirmationQuestionFollowsTheLanguage() {
    auto w = windowOn(ini_);
    QCOMPARE(w->ConfirmationQuestion(),
             QString::fromUtf8("Diese Aktion kann etwas dauern !\nWirklich ausführen ?"));
    w->menu15Click(w->menu15);
    QCOMPARE(w->ConfirmationQuestion(),
             QString("Maybe you have a long waiting with this action !\nReally do it ??"));
    w->menu15Click(w->menu15);
    QVERIFY(w->ConfirmationQuestion().startsWith("Diese Aktion"));
}

// French is chosen in the options; the language button then goes to German, and from there
// to English as always.
void SettingsLanguageTest::frenchFromTheOptions() {
    auto w = windowOn(ini_);
    w->weitere1->trigger();
    QTRY_VERIFY(w->Form4->isVisible());
    QCOMPARE(w->Form4->LanguageBox->currentText(), QString("Deutsch"));
    const int french = w->Form4->LanguageBox->findText(QString::fromUtf8("Français"));
    QVERIFY(french >= 0);
    w->Form4->LanguageBox->setCurrentIndex(french);
    Q_EMIT w->Form4->LanguageBox->activated(french);
    QCOMPARE(w->menu15->Tag, 2);
    QCOMPARE(w->Menu1->title(), QString("Fichier"));
    QCOMPARE(w->BStempel->text(), QString("Horodatage"));
    QCOMPARE(w->Form4->windowTitle(), QString("Options de Listavo"));
    QCOMPARE(w->Form3->CancelBtn->text(), QString("Annuler"));
    QCOMPARE(w->ConfirmationQuestion(),
             QString::fromUtf8("Cette action peut durer un moment !\nVraiment l’exécuter ?"));
    // Qt's own texts in French too.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Annuler"));

    w->BSprache->click();
    QCOMPARE(w->menu15->Tag, 0);
    QCOMPARE(w->Form4->LanguageBox->currentText(), QString("Deutsch"));
    for (const auto& row : FormerLanguageRows)
        QCOMPARE(shownText(*w, row), QString::fromUtf8(row.german));
    w->BSprache->click();
    QCOMPARE(w->menu15->Tag, 1);
    QCOMPARE(w->Form4->LanguageBox->currentText(), QString("English"));

    // The options' choice is the language of the next start; the button's is not.
    w->Form4->close();
    QVERIFY(w->SaveSettings());
    w.reset();
    auto next = windowOn(ini_);
    QCOMPARE(next->menu15->Tag, 0);
    next->show();
    QCOMPARE(next->menu15->Tag, 2);
    QCOMPARE(next->Menu1->title(), QString("Fichier"));
    QCOMPARE(next->Form4->LanguageBox->currentText(), QString::fromUtf8("Français"));
}

void SettingsLanguageTest::startLanguageFromFirstArgument_data() {
    // "@" stands for a folder of the test's own (the child's working folder), "@/x" for
    // a file in it. The stored settings name "@/stored": a folder passed wins over them.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown");  // BStempel's caption and menu15's Tag
    QTest::addColumn<QString>("opened"); // the tree's path and the current folder
    QTest::newRow("none") << QStringList() << "Zeitstempel 0"
                          << "@/stored @";
    QTest::newRow("a letter") << QStringList({"e"}) << "Timestamp 1"
                              << "@/stored @";
    QTest::newRow("any words") << QStringList({"--deutsch", "x"}) << "Timestamp 1"
                               << "@/stored @";
    QTest::newRow("empty first") << QStringList({"", "e"}) << "Zeitstempel 0"
                                 << "@/stored @";
    QTest::newRow("a folder") << QStringList({"@/sub"}) << "Zeitstempel 0"
                              << "@/sub @/sub";
    QTest::newRow("a relative folder")
        << QStringList({"sub/../sub//inner/", "e"}) << "Zeitstempel 0"
        << "@/sub/inner @/sub/inner";
    QTest::newRow("a file") << QStringList({"@/x"}) << "Timestamp 1"
                            << "@/stored @";
    QTest::newRow("no such folder") << QStringList({"@/gone"}) << "Timestamp 1"
                                    << "@/stored @";
}

void SettingsLanguageTest::startLanguageFromFirstArgument() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);
    QFETCH(QString, opened);
    TempTree t;
    t.dir("sub/inner");
    t.file("x");
    t.dir("stored");
    t.dir("config/listavo");
    const QString here = QString::fromStdString(t.root());
    for (QString& a : arguments)
        a.replace("@", here);
    writeIni(QString::fromStdString(t.path("config/listavo/listavo.ini")),
             "[position]\nShellTree1.Path=" + QFile::encodeName(here) + "/stored\n");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LISTAVO_START_LANGUAGE_CHILD", "1");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(t.path("config")));
    env.insert("PWD", here);
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(here);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), shown);
    QCOMPARE(lines.at(1), QString(opened).replace("@", here));
}

// As a child: builds the window with this process's arguments and tells its language;
// then shows it and tells the tree's path and the current folder.
static int reportStartLanguage(int argc, char** argv) {
    QApplication app(argc, argv);
    TForm1 w;
    std::printf("%s %d\n", qPrintable(w.BStempel->text()), w.menu15->Tag);
    w.AboutOnFirstShow = false;
    w.show();
    // The tree gets to the folders in the background, and the folder's names are read so.
    if (!QTest::qWaitFor([&] { return w.ShellTree1->Idle() && w.PendingFolder().empty(); }, 20000))
        std::fprintf(stderr, "the tree's readings did not end\n");
    std::printf("%s %s\n", w.ShellTree1->Path().c_str(), w.FileListBox1.folder().c_str());
    return 0;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("LISTAVO_START_LANGUAGE_CHILD"))
        return reportStartLanguage(argc, argv);
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    SettingsLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SettingsLanguageTest.moc"
