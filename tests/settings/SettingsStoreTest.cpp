// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include "Files.h"
#include "LogCapture.h"
#include "TempTree.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSettings>

#include <random>

using namespace listavo;

namespace {

// Checks how the settings are saved to and loaded from an INI file, where that file is looked for,
// and what is logged about it. Settings are optional values: an unset one means the file gave
// nothing usable, and on saving it leaves the file's entry alone. Most tests write a file by hand
// or through save, then load it and compare. Damaged files must be copied to a ".damaged"
// neighbour before being replaced, and the tests on permissions run the store under an
// unprivileged account because root would ignore the mode bits.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Sets each field that ExpectEqual compares, so a field lost on the way shows up as unset. A new
// setting has to be added in both places to be covered.
StoredSettings Everything() {
    StoredSettings v;
    v.windowState = WindowState::Maximized;
    // The negative left edge is deliberate: a window may start left of the primary screen, and the
    // sign must survive.
    v.normalGeometry = QRect(-20, 40, 584, 436);
    v.menu14Checked = false;
    v.zeitPfadChecked = false;
    v.allesChecked = true;
    v.bAllesFlat = true;
    v.bStempelFlat = false;
    v.allesTag = 0;
    v.zeitPfadTag = 1;
    v.menu14Tag = -3;
    // QSettings reads unquoted commas in an INI value as a list, so this only comes back as one
    // string if it is written and read with care.
    v.richEdit1Font = QStringLiteral("DejaVu Sans Mono,10,-1,5,700,1,0,0,0,0,0,0,0,0,0,1");
    v.richEdit1FontColor = QStringLiteral("#1a2B3c");
    // Mixes an umlaut with characters that have a meaning in INI files: comma, semicolon, equals
    // sign, brackets, quotes and hash.
    v.shellTree1Path = QString::fromUtf8("/home/jürgen/a, b; c=d [x] \"q\" #1");
    v.label2Caption = QStringLiteral("30");
    v.panel1Width = 260;
    return v;
}

// Compares field by field so that a failure names the setting. Two unset values count as equal,
// which lets the tests compare with an empty StoredSettings.
void ExpectEqual(const StoredSettings& a, const StoredSettings& b) {
    EXPECT_EQ(a.windowState, b.windowState);
    EXPECT_EQ(a.normalGeometry, b.normalGeometry);
    EXPECT_EQ(a.menu14Checked, b.menu14Checked);
    EXPECT_EQ(a.zeitPfadChecked, b.zeitPfadChecked);
    EXPECT_EQ(a.allesChecked, b.allesChecked);
    EXPECT_EQ(a.bAllesFlat, b.bAllesFlat);
    EXPECT_EQ(a.bStempelFlat, b.bStempelFlat);
    EXPECT_EQ(a.allesTag, b.allesTag);
    EXPECT_EQ(a.zeitPfadTag, b.zeitPfadTag);
    EXPECT_EQ(a.menu14Tag, b.menu14Tag);
    EXPECT_EQ(a.richEdit1Font, b.richEdit1Font);
    EXPECT_EQ(a.richEdit1FontColor, b.richEdit1FontColor);
    EXPECT_EQ(a.shellTree1Path, b.shellTree1Path);
    EXPECT_EQ(a.label2Caption, b.label2Caption);
    EXPECT_EQ(a.panel1Width, b.panel1Width);
}

} // namespace

TEST(SettingsStore, RoundTripThroughAReadableFile) {
    TempTree t;
    // The folder of the user's configuration file is created on the first save.
    const SettingsStore store(Q(t.path("config/listavo/listavo.ini")));
    // Filled beforehand to show that a successful save clears the text.
    QString error = QStringLiteral("stale");
    ASSERT_TRUE(store.save(Everything(), &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // A fresh store does the loading, so the values must have come from the disk.
    ExpectEqual(SettingsStore(store.filePath()).load(), Everything());

    const std::string text = ReadFile(t.path("config/listavo/listavo.ini"));
    // Searching backwards from position 0 can match only at the start, so the section header must
    // be the first thing in the file.
    EXPECT_EQ(text.rfind("[position]", 0), 0u) << text;
    for (const char* line : {"menu14.Checked=false", "ZeitPfad.Tag=1", "Label2.Caption=30",
                             "WindowState=maximized", "WindowWidth=584", "Panel1.Width=260"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // What the store writes it reads as sound: saving again sets nothing aside.
    ASSERT_TRUE(store.save(Everything()));
    EXPECT_FALSE(QFileInfo::exists(store.filePath() + ".damaged"));

    // A page indent is stored as the text it is, whatever it holds.
    StoredSettings odd;
    odd.label2Caption = QStringLiteral("-10 abc");
    ASSERT_TRUE(store.save(odd));
    EXPECT_EQ(store.load().label2Caption, QStringLiteral("-10 abc"));
}

TEST(SettingsStore, MissingFileOrSectionGivesNothing) {
    TempTree t;
    ExpectEqual(SettingsStore(Q(t.path("none.ini"))).load(), StoredSettings{});
    // The keys are valid but stand in the wrong sections. QSettings treats [General] as the keys
    // without a section, so this also shows that those are not taken for entries of [position].
    WriteFile(t.path("other.ini"), "[other]\nmenu14.Checked=false\n[General]\nAlles.Tag=1\n");
    ExpectEqual(SettingsStore(Q(t.path("other.ini"))).load(), StoredSettings{});
    WriteFile(t.path("empty.ini"), "");
    ExpectEqual(SettingsStore(Q(t.path("empty.ini"))).load(), StoredSettings{});
}

TEST(SettingsStore, EntriesThatDoNotFitAreSkipped) {
    TempTree t;
    WriteFile(t.path("listavo.ini"), "[position]\n"
                                     "menu14.Checked=vielleicht\n"
                                     "ZeitPfad.Checked=false\n"
                                     "Alles.Checked=TRUE\n"
                                     "BAlles.Flat=1\n"
                                     "BStempel.Flat=\n"
                                     "Alles.Tag=abc\n"
                                     "ZeitPfad.Tag= 1\n"
                                     "menu14.Tag=99999999999\n"
                                     "RichEdit1.Font=\n"
                                     "RichEdit1.Font.Color=blue\n"
                                     "ShellTree1.Path=/home/user\n"
                                     "Label2.Caption=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x18junk)\n"
                                     "WindowState=fullscreen\n"
                                     "WindowLeft=10\n"
                                     "WindowTop=20\n"
                                     "WindowWidth=-5\n"
                                     "WindowHeight=100\n"
                                     "Panel1.Width=0\n");
    const StoredSettings v = SettingsStore(Q(t.path("listavo.ini"))).load();
    // Each bad entry is dropped alone. "vielleicht" is no truth value, while the "false" in the
    // next line still counts.
    EXPECT_EQ(v.menu14Checked, std::nullopt);
    EXPECT_EQ(v.zeitPfadChecked, false);
    // Truth values are read without regard to case, and 1 is accepted for true.
    EXPECT_EQ(v.allesChecked, true);
    EXPECT_EQ(v.bAllesFlat, true);
    EXPECT_EQ(v.bStempelFlat, std::nullopt);
    EXPECT_EQ(v.allesTag, std::nullopt);
    // The blank after the equals sign does no harm.
    EXPECT_EQ(v.zeitPfadTag, 1);
    // 99999999999 is beyond the 2147483647 a 32-bit int can hold, and it must be dropped, not cut
    // down to some other number.
    EXPECT_EQ(v.menu14Tag, std::nullopt);
    EXPECT_EQ(v.richEdit1Font, std::nullopt);
    // A colour name does not count, unlike the "#1a2B3c" form used in the round trip.
    EXPECT_EQ(v.richEdit1FontColor, std::nullopt);
    EXPECT_EQ(v.shellTree1Path, QStringLiteral("/home/user"));
    // "@Variant(" is how QSettings marks serialized data, so this entry is not taken as a caption,
    // although a caption may otherwise hold free text.
    EXPECT_EQ(v.label2Caption, std::nullopt);
    EXPECT_EQ(v.windowState, std::nullopt);
    // The four window numbers count only together: left 10, top 20 and height 100 would do, but
    // the width of -5 voids the whole rectangle.
    EXPECT_EQ(v.normalGeometry, std::nullopt);
    // A width of 0 would leave the panel invisible, and it is treated as no value.
    EXPECT_EQ(v.panel1Width, std::nullopt);

    // A font written by hand without quotes comes back whole.
    WriteFile(t.path("font.ini"), "[position]\nRichEdit1.Font=Monospace,9,-1,5,400,0,0,0,0,0\n");
    EXPECT_EQ(SettingsStore(Q(t.path("font.ini"))).load().richEdit1Font,
              QStringLiteral("Monospace,9,-1,5,400,0,0,0,0,0"));
}

TEST(SettingsStore, BinaryJunkGivesNothingAndIsReplacedOnSave) {
    TempTree t;
    // The fixed seed gives the same bytes in each run, so a failing round can be repeated.
    std::mt19937 rng(7);
    int keptAside = 0;
    for (int round = 0; round < 20; ++round) {
        std::string junk(4096, '\0');
        for (auto& c : junk)
            c = static_cast<char>(rng());
        // Every second file looks like a section at first.
        if (round % 2)
            junk = "[position]\n" + junk;
        const std::string path = t.path("junk" + std::to_string(round) + ".ini");
        WriteFile(path, junk);
        const SettingsStore store(Q(path));
        const StoredSettings v = store.load();
        // Whatever could be read must be a proper value; nothing else is handed over.
        EXPECT_FALSE(v.menu14Checked.has_value() || v.allesTag.has_value() ||
                     v.normalGeometry.has_value())
            << round;
        QString error;
        ASSERT_TRUE(store.save(Everything(), &error)) << error.toStdString();
        ExpectEqual(SettingsStore(Q(path)).load(), Everything());
        // A file that cannot be read is kept aside, not merged into.
        if (ReadFile(path + ".damaged") == junk)
            ++keptAside;
    }
    // The copy is compared byte for byte in each of the 20 rounds, whether or not the junk
    // followed a section header.
    EXPECT_EQ(keptAside, 20);
}

// One unreadable line among readable ones: the file is kept aside as it was, the entries
// around the line still count, and saving keeps every readable section.
TEST(SettingsStore, UnreadableLineIsSetAsideAndTheRestKept) {
    // The first entry passes its length because it contains a zero byte that would otherwise end
    // the string: 4 raw bytes, "junk", the equals sign, a quote, one more raw byte, a blank and
    // "x" make 13. The last entry is split into two literals because "\x1b0" would be read as one
    // longer hex escape.
    const std::pair<const char*, std::string> cases[] = {
        {"binary junk", std::string("\x01\xfe\xff\0junk=\"\x80 x", 13)},
        {"stray quote, which would swallow the lines after it", "Alles.Tag=\"1"},
        {"no equals sign", "just some words"},
        {"backslash at the end, which would join the next line", "Alles.Tag=1\\"},
        {"header without its bracket", "[broken"},
        {"not UTF-8", "Label2.Caption=\xe4"},
        {"control character", "Label2.Caption=3\x1b"
                              "0"},
    };
    for (const auto& [what, junk] : cases) {
        SCOPED_TRACE(what);
        TempTree t;
        const std::string path = t.path("listavo.ini");
        // Puts a good entry on each side of the bad line and a foreign section behind it, so a
        // line that swallows its neighbours is noticed. The comment line, the Windows line ends
        // and the semicolon inside quotes must not count as damage.
        const std::string original = "; written by hand\r\n"
                                     "[position]\r\n"
                                     "menu14.Checked=false\r\n" +
                                     junk +
                                     "\r\n"
                                     "ZeitPfad.Checked=false\r\n"
                                     "[mine]\r\n"
                                     "note=\"kept; whole\"\r\n";
        WriteFile(path, original);
        const SettingsStore store(Q(path));
        const StoredSettings v = store.load();
        EXPECT_EQ(v.menu14Checked, false);
        EXPECT_EQ(v.zeitPfadChecked, false);
        // Two of the cases hold an Alles.Tag that looks like 1. The broken line must yield
        // nothing, not a half-read value.
        EXPECT_EQ(v.allesTag, std::nullopt);
        EXPECT_EQ(v.label2Caption, std::nullopt);

        // Only one field is set, so the two entries expected after saving can come only from the
        // damaged file's readable lines.
        StoredSettings more;
        more.allesChecked = true;
        ASSERT_TRUE(store.save(more));
        // The copy must equal the original including comment and line ends, as the rewritten file
        // no longer has the bad line.
        EXPECT_EQ(ReadFile(path + ".damaged"), original);
        const std::string text = ReadFile(path);
        EXPECT_EQ(text.find(junk), std::string::npos) << text;
        const StoredSettings back = store.load();
        EXPECT_EQ(back.menu14Checked, false);
        EXPECT_EQ(back.zeitPfadChecked, false);
        EXPECT_EQ(back.allesChecked, true);
        // Reads the result with plain QSettings, to show that the foreign section is intact and
        // the file is well formed for other readers too.
        QSettings s(Q(path), QSettings::IniFormat);
        EXPECT_EQ(s.value("mine/note").toString(), QStringLiteral("kept; whole"));
        EXPECT_EQ(s.status(), QSettings::NoError);
    }
}

TEST(SettingsStore, SavingKeepsWhatItDoesNotWrite) {
    TempTree t;
    WriteFile(t.path("listavo.ini"), "[mine]\nnote=kept\n\n[position]\nmenu14.Checked=false\n");
    const SettingsStore store(Q(t.path("listavo.ini")));
    // menu14Checked stays unset here. Saving must take that as "do not touch", not as "remove", so
    // the false from the file is still there afterwards.
    StoredSettings v;
    v.zeitPfadChecked = false;
    ASSERT_TRUE(store.save(v));
    const StoredSettings back = store.load();
    EXPECT_EQ(back.menu14Checked, false);
    EXPECT_EQ(back.zeitPfadChecked, false);
    EXPECT_NE(ReadFile(t.path("listavo.ini")).find("note=kept"), std::string::npos);
}

TEST(SettingsStore, UnwritableFileIsReportedAndLeftAsItWas) {
    // The child runs as nobody when the tests run as root.
    TempTree t;
    // Opens the top folder to other accounts; otherwise the child could fail on reaching the tree
    // and not on the modes set below.
    t.mode("", 0755);
    t.dir("locked");
    const std::string before = "[position]\nmenu14.Checked=false\n";
    WriteFile(t.path("locked/listavo.ini"), before);
    // A read-only file alone could still be replaced through a writable folder, so the folder
    // loses its write permission as well.
    t.mode("locked/listavo.ini", 0444);
    t.mode("locked", 0555);
    t.dir("home");
    t.mode("home", 0555);

    // A damaged file whose folder cannot take the copy that keeps it.
    const std::string damaged = "[position]\nmenu14.Checked=false\n\"\n";
    t.dir("stuck");
    WriteFile(t.path("stuck/listavo.ini"), damaged);
    // The file itself stays writable, so the save can fail only because the ".damaged" copy cannot
    // be created in the folder. Overwriting the file anyway would lose the unreadable part.
    t.mode("stuck/listavo.ini", 0666);
    t.mode("stuck", 0555);

    // The outcome comes back as text and is checked out here, as an expectation that fails in a
    // child process would not be counted by this one.
    const std::string stuck = RunUnprivileged([&] {
        QString error;
        const bool saved = SettingsStore(Q(t.path("stuck/listavo.ini"))).save(Everything(), &error);
        return std::string(saved ? "saved" : "failed") + "|" + error.toStdString();
    });
    EXPECT_EQ(stuck.rfind("failed|", 0), 0u) << stuck;
    EXPECT_NE(stuck.find("listavo.ini.damaged"), std::string::npos) << stuck;
    EXPECT_EQ(ReadFile(t.path("stuck/listavo.ini")), damaged);

    const std::string result = RunUnprivileged([&] {
        QString error1, error2;
        const bool saved1 =
            SettingsStore(Q(t.path("locked/listavo.ini"))).save(Everything(), &error1);
        // The user's configuration folder cannot be created.
        const bool saved2 =
            SettingsStore(Q(t.path("home/listavo/listavo.ini"))).save(Everything(), &error2);
        return std::string(saved1 ? "saved" : "failed") + "|" + error1.toStdString() + "|" +
               (saved2 ? "saved" : "failed") + "|" + error2.toStdString();
    });
    // The result has the form "failed|reason|failed|reason". The start stands for the locked file
    // and the inner "|failed|" for the folder that cannot be made; each reason must name its file.
    EXPECT_EQ(result.rfind("failed|", 0), 0u) << result;
    EXPECT_NE(result.find("|failed|"), std::string::npos) << result;
    EXPECT_NE(result.find(t.path("locked/listavo.ini")), std::string::npos) << result;
    EXPECT_NE(result.find(t.path("home/listavo/listavo.ini")), std::string::npos) << result;
    EXPECT_EQ(ReadFile(t.path("locked/listavo.ini")), before);
    // The values that are there still load.
    EXPECT_EQ(SettingsStore(Q(t.path("locked/listavo.ini"))).load().menu14Checked, false);
}

TEST(SettingsStore, PortableFileBesideTheExecutableWhenWritable) {
    TempTree t;
    t.mode("", 0755);
    t.dir("bin");
    t.dir("config");
    const QString config = Q(t.path("config"));
    const QString inConfig = Q(t.path("config/listavo/listavo.ini"));
    // No file lies beside the executable yet, so the configuration folder is chosen.
    EXPECT_EQ(SettingsStore::Locate(Q(t.path("bin")), config), inConfig);
    // An empty file is enough: its presence and its permissions decide, not its content.
    WriteFile(t.path("bin/listavo.ini"), "");
    t.mode("bin/listavo.ini", 0666);
    EXPECT_EQ(SettingsStore::Locate(Q(t.path("bin")), config), Q(t.path("bin/listavo.ini")));
    // A folder the user may not write (an installed program) is not used.
    t.mode("bin", 0555);
    const std::string located = RunUnprivileged(
        [&] { return SettingsStore::Locate(Q(t.path("bin")), config).toStdString(); });
    EXPECT_EQ(Q(located), inConfig);
    // Nor is a file the user may not write in a folder they may (the window's settings
    // would be lost at every save).
    t.mode("bin", 0777);
    // The folder is writable now, so only the file's own mode can rule it out.
    t.mode("bin/listavo.ini", 0444);
    const std::string readOnly = RunUnprivileged(
        [&] { return SettingsStore::Locate(Q(t.path("bin")), config).toStdString(); });
    EXPECT_EQ(Q(readOnly), inConfig);
}

// Why a setting did not come back, for a person who switches the settings' logging on;
// nothing without it.
TEST(SettingsStore, IgnoredEntriesAndTheFileUsedAreLoggedWhenTheRulesAskForIt) {
    TempTree t;
    t.dir("bin");
    WriteFile(t.path("bin/listavo.ini"), "[position]\nmenu14.Checked=perhaps\nAlles.Tag=1\n");
    // The silent round must give the same settings as the logged one, so logging cannot influence
    // what is loaded.
    for (const bool on : {false, true}) {
        LogCapture log(on ? QStringLiteral("listavo.settings.debug=true") : QString());
        // Called inside the capture because choosing the file is one of the things logged.
        const QString file = SettingsStore::Locate(Q(t.path("bin")), Q(t.path("config")));
        EXPECT_EQ(file, Q(t.path("bin/listavo.ini")));
        const StoredSettings v = SettingsStore(file).load();
        // Tests that the optional is empty, not that it holds false: a stored false would fail
        // here.
        EXPECT_FALSE(v.menu14Checked);
        EXPECT_EQ(v.allesTag, 1);
        const QString lines = log.Lines().join('\n');
        if (!on) {
            EXPECT_EQ(lines, QString());
            continue;
        }
        EXPECT_TRUE(lines.contains("listavo.settings: settings file \"" + file + "\" (portable"))
            << lines.toStdString();
        EXPECT_TRUE(lines.contains("entry \"menu14.Checked\" ignored: its value \"perhaps\""))
            << lines.toStdString();
    }
}
