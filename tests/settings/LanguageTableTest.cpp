// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

using namespace listavo;

namespace {

// Checks the table of control texts, the switch between German and English, and the sentences
// built for errors and listings. Texts travel as a list parallel to LanguageRows, so a text is
// looked up by turning control and property into a row index and reading the list there.
// SwitchLanguage takes the current tag and texts and returns the new pair, which the tests feed
// back in to go round. A missing row fails the expectation and yields an empty string instead of
// indexing with -1.
QString Text(const QStringList& texts, const char* control, TextProperty property) {
    const int i = LanguageRowIndex(QString::fromLatin1(control), property);
    EXPECT_GE(i, 0) << control;
    return i >= 0 ? texts.at(i) : QString();
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(LanguageTable, RowsAndStartupTexts) {
    // Text uses a row index on the list of texts, so both must have the same length; the
    // assertions stop the test before a wrong index is used.
    ASSERT_EQ(LanguageRows().size(), 90u);
    const QStringList start = StartupTexts();
    ASSERT_EQ(start.size(), 90);
    // The built window differs from the German column in these places.
    EXPECT_EQ(Text(start, "Menu8", TextProperty::Caption), U("&Aktion"));
    EXPECT_EQ(Text(start, "BPfad", TextProperty::Hint), U(""));
    EXPECT_EQ(Text(start, "BAlles", TextProperty::Hint), U(""));
    EXPECT_EQ(Text(start, "BStempel", TextProperty::Hint),
              U("Das Erstellungsdatum und den Pfad vorher eintragen"));
    EXPECT_EQ(Text(start, "DB1", TextProperty::Hint), U("DATEIEN EINLESEN"));
    EXPECT_EQ(Text(start, "DB12", TextProperty::Hint), U("DATEIEN EINLESEN"));
    EXPECT_EQ(Text(start, "DB20", TextProperty::Hint),
              U("EINLESEN MIT ZUSAMMENFASSUNG GRÖSSE/ANZAHL DER DATEIEN EINLESEN"));
    // Hints in capitals are built with capital umlauts.
    EXPECT_EQ(Text(start, "DB7", TextProperty::Hint), U("DEN ZEICHENSATZ DES TEXTES ÄNDERN"));
    EXPECT_EQ(Text(start, "DB13", TextProperty::Hint),
              U("DATEIEN DES GEWÄHLTEN VERZEICHNISSES MIT DATEIGRÖSSE/DATUM/ZEIT EINLESEN"));
    // The rest as the German column, not lowered.
    EXPECT_EQ(Text(start, "BSprache", TextProperty::Hint), U("Change the language"));
    EXPECT_EQ(Text(start, "BStempel", TextProperty::Caption), U("Zeitstempel"));
    EXPECT_EQ(Text(start, "Alles", TextProperty::Caption), U("Alles öffnen bei Tree"));
    EXPECT_EQ(Text(start, "GroupBox1", TextProperty::Caption),
              U("Nur das ausgewählte Verzeichnis"));
    EXPECT_EQ(Text(start, "DB6", TextProperty::Hint),
              U("ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWÄHLTEN EINLESEN - Kann etwas "
                "dauern !!"));
    // A control without a row gives -1, which callers must check before indexing.
    EXPECT_EQ(LanguageRowIndex(QStringLiteral("weitere1"), TextProperty::Caption), -1);
}

TEST(LanguageTable, ToEnglishAndBack) {
    // The tag passed in is the language shown now, and the one returned is the language switched
    // to.
    const LanguageSwitch english = SwitchLanguage(GermanTag, StartupTexts());
    EXPECT_EQ(english.tag, EnglishTag);
    ASSERT_EQ(english.texts.size(), 90);
    EXPECT_EQ(Text(english.texts, "Menu1", TextProperty::Caption), U("file"));
    // The language command names the other language's action, so its English text is German and,
    // below, its German text is English.
    EXPECT_EQ(Text(english.texts, "menu15", TextProperty::Caption), U("Sprache aendern"));
    EXPECT_EQ(Text(english.texts, "BSprache", TextProperty::Hint), U("deutsche benutzerführung"));
    EXPECT_EQ(Text(english.texts, "Alles", TextProperty::Caption), U("full expand on tree"));
    EXPECT_EQ(Text(english.texts, "BStempel", TextProperty::Caption), U("Timestamp"));
    EXPECT_EQ(Text(english.texts, "DB1", TextProperty::Hint),
              U("read files of the selected directory"));
    EXPECT_EQ(Text(english.texts, "Label1", TextProperty::Caption), U("1.Tab at"));
    EXPECT_EQ(Text(english.texts, "menu21", TextProperty::Caption),
              U("read files with all details"));
    // The language of questions is read off the caption of BStempel: "Timestamp" means English,
    // "Zeitstempel" German.
    EXPECT_FALSE(AsksInGerman(Text(english.texts, "BStempel", TextProperty::Caption)));

    const LanguageSwitch german = SwitchLanguage(english.tag, english.texts);
    EXPECT_EQ(german.tag, GermanTag);
    // Captions are German again (the Alles caption with its capital), hints stay lowered.
    EXPECT_EQ(Text(german.texts, "Menu8", TextProperty::Caption), U("Aktion"));
    EXPECT_EQ(Text(german.texts, "Alles", TextProperty::Caption), U("Alles öffnen bei Tree"));
    EXPECT_EQ(Text(german.texts, "menu15", TextProperty::Caption), U("change language"));
    EXPECT_EQ(Text(german.texts, "menu21", TextProperty::Caption),
              U("Dateien mit allen Angaben einlesen"));
    EXPECT_EQ(Text(german.texts, "BSprache", TextProperty::Hint), U("change the language"));
    EXPECT_EQ(Text(german.texts, "DB5", TextProperty::Hint),
              U("nur verzeichnis-namen einlesen (ohne dateien)"));
    // The startup hint ends in "ÄNDERN". Lowering that by A to Z alone would leave "Ändern", so
    // the small umlaut shows that the text comes from the German column.
    EXPECT_EQ(Text(german.texts, "DB7", TextProperty::Hint),
              U("den zeichensatz des textes ändern"));
    EXPECT_EQ(Text(german.texts, "BPfad", TextProperty::Hint),
              U("bei einigen knöpfen den pfad des verzeichnisses anzeigen"));
    EXPECT_TRUE(AsksInGerman(Text(german.texts, "BStempel", TextProperty::Caption)));
    // Rows lowered in both directions need only be free of capitals A to Z, while the others must
    // match the German column letter for letter.
    for (int i = 0; i < english.texts.size(); ++i) {
        const auto& row = LanguageRows()[static_cast<size_t>(i)];
        if (row.lowered == Lowering::Both)
            EXPECT_EQ(german.texts[i], LowerAsciiLetters(german.texts[i])) << row.control;
        else
            EXPECT_EQ(german.texts[i], U(row.german)) << row.control;
    }

    // A third switch is the first again.
    EXPECT_EQ(SwitchLanguage(german.tag, german.texts).texts, english.texts);
    // A Tag that is neither 0 nor 1 changes nothing.
    const LanguageSwitch none = SwitchLanguage(2, german.texts);
    EXPECT_EQ(none.tag, 2);
    EXPECT_EQ(none.texts, german.texts);
}

TEST(LanguageTable, LowersOnlyAToZ) {
    // Umlauts and accented capitals stay as they are, so a general Unicode lowering would fail
    // here.
    EXPECT_EQ(LowerAsciiLetters(U("ÄÖÜ ABC ß Zz éÉ 1.Tab")), U("ÄÖÜ abc ß zz éÉ 1.tab"));
}

// The system's reasons in German for the errors the window meets; English (and the rare
// rest) as the system says them.
TEST(LanguageTable, ErrorReasonsFollowTheLanguage) {
    // The second argument is true for English. EDOM has no German reason and falls back to the
    // system's text.
    EXPECT_EQ(ErrorReason(EACCES, false), U("Keine Berechtigung"));
    EXPECT_EQ(ErrorReason(ENOENT, false), U("Datei oder Verzeichnis nicht gefunden"));
    EXPECT_EQ(ErrorReason(ENOSPC, false), U("Auf dem Gerät ist kein Speicherplatz mehr verfügbar"));
    EXPECT_EQ(ErrorReason(EACCES, true), U(std::strerror(EACCES)));
    EXPECT_EQ(ErrorReason(EDOM, false), U(std::strerror(EDOM)));
    // A code that lost its German reason would fall back to the system's text in both languages
    // and fail here.
    for (int e : {EPERM, ENOENT, EIO, ENOMEM, EACCES, EEXIST, ENOTDIR, EISDIR, EINVAL, EMFILE,
                  ENOSPC, EROFS, ENAMETOOLONG, ELOOP, EDQUOT, ESTALE})
        EXPECT_NE(ErrorReason(e, false), ErrorReason(e, true)) << e;
}

TEST(LanguageTable, StoppedListingSaysCancelledWithFoldersNotRead) {
    // The first argument says whether the listing was stopped, the second whether the text is
    // English.
    EXPECT_EQ(ListingEndWord(false, false), U("Fertig"));
    EXPECT_EQ(ListingEndWord(true, false), U("Abgebrochen"));
    EXPECT_EQ(ListingEndWord(true, true), U("Cancelled"));
    // The number comes twice: the integer picks singular or plural, and the string is what is
    // shown, already formatted.
    EXPECT_EQ(LeftOutFoldersText(1, U("1"), false), U("1 Ordner nicht gelesen"));
    EXPECT_EQ(LeftOutFoldersText(2, U("2"), true), U("2 folders not read"));
    // A count above 0 gives the sentence about cancelling, and the third argument gives the one
    // that introduces the unreadable folders. With 1 and false only the first appears, with 0 and
    // true only the second, and with 1234 and true both, parted by a blank line.
    EXPECT_EQ(UnreadFoldersHeading(1, U("1"), false, true),
              U("The last listing was cancelled with the Info button and is incomplete: 1 "
                "folder not read."));
    EXPECT_EQ(UnreadFoldersHeading(0, U("0"), true, false),
              U("Diese Ordner konnten für die letzte Liste nicht gelesen werden; sie stehen "
                "darin leer:"));
    EXPECT_EQ(UnreadFoldersHeading(1234, U("1.234"), true, false),
              U("Die letzte Liste wurde mit dem Info-Knopf abgebrochen und ist unvollständig: "
                "1.234 Ordner nicht gelesen.\n\nDiese Ordner konnten für die letzte Liste nicht "
                "gelesen werden; sie stehen darin leer:"));
}
