// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's texts and the switch of its interface language. Every text the window
// shows is set here through tr(), once as the window is built and again on each
// QEvent::LanguageChange; the catalogues (translations/) hold the other languages.

#include "TForm1.h"

#include "TForm4.h"
#include "Translations.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

// Puts the window's fixed texts through tr() and switches the interface language at run time. A
// choice from the menu, the button or the stored settings ends in ChooseLanguage, which records
// the tag in menu15->Tag and hands it to translations_. Qt answers a changed translator with a
// LanguageChange event, and changeEvent then runs RetranslateUi again over the same controls. The
// controls must exist before RetranslateUi runs, since it uses their pointers unchecked. It only
// sets texts, so running it twice gives the same result.
void TForm1::RetranslateUi() {
    // The version goes in through %1 after the lookup, so the catalogue entry stays the same from
    // one version to the next.
    setWindowTitle(tr("Listavo Version %1").arg(QStringLiteral(LISTAVO_VERSION)));

    // The texts that a switch of the language rewrites in every language (the disambiguation
    // names the control and what of it is set).
    Menu1->setTitle(tr("Datei", "Menu1 caption"));
    // The German text and the second argument together form the lookup key. The same sentence
    // stands again for Menu2 with "Menu2 hint", and each needs its own catalogue entry. Changing
    // either part here without the catalogues makes tr() fall back to the German source text.
    BSpeichern->setStatusTip(tr("Den Text als Datei speichern", "BSpeichern hint"));
    Menu2->setText(tr("Speichern...", "Menu2 caption"));
    Menu3->setText(tr("Drucken", "Menu3 caption"));
    BDrucken->setStatusTip(tr("Den Text drucken", "BDrucken hint"));
    Menu4->setText(tr("Ende", "Menu4 caption"));
    Menu5->setTitle(tr("Bearbeiten", "Menu5 caption"));
    Menu6->setText(tr("Kopieren", "Menu6 caption"));
    BKopieren->setStatusTip(
        tr("Den gesamten Text markieren und in die Zwischenablage kopieren", "BKopieren hint"));
    Menu7->setText(tr("Undo", "Menu7 caption"));
    BUndo->setStatusTip(tr("Macht die letzte Eingabe rückgängig", "BUndo hint"));
    // The ampersand marks the letter after it as the menu's keyboard mnemonic, so a translation
    // has to place its own.
    Menu8->setTitle(tr("&Aktion", "Menu8 caption"));
    Menu9->setText(tr("Mit Unterverzeichnissen einlesen", "Menu9 caption"));
    menu10->setText(tr("Dateien einlesen", "menu10 caption"));
    menu11->setText(tr("Zeilen zählen", "menu11 caption"));
    BCount->setStatusTip(tr("Alle Zeilen des Textes werden gezählt", "BCount hint"));
    menu12->setTitle(tr("Optionen", "menu12 caption"));
    menu13->setText(tr("Schriftart", "menu13 caption"));
    menu14->setText(tr("Verzeichnispfad anzeigen", "menu14 caption"));
    Alles->setText(tr("Alles öffnen bei Tree", "Alles caption"));
    // This hint is set only once ChooseLanguage has accepted a tag; until then the button keeps
    // what it was built with. Its caption is not set here because it depends on menu14's check
    // mark, not on the language: LoadSettings writes "/..." or "...".
    if (languageSwitched_)
        BPfad->setStatusTip(
            tr("Bei einigen Knöpfen den Pfad des Verzeichnisses anzeigen", "BPfad hint"));
    menu15->setText(tr("change language", "menu15 caption"));
    BSprache->setStatusTip(tr("Change the language", "BSprache hint"));
    menu16->setTitle(tr("Hilfe", "menu16 caption"));
    menu17->setText(tr("Info", "menu17 caption"));
    BInfo->setStatusTip(tr("Zeigt Informationen über dieses Programm an", "BInfo hint"));
    menu18->setText(tr("Hilfe...", "menu18 caption"));
    BHilfe->setStatusTip(tr("Ruft die Hilfedatei dieses Programms auf", "BHilfe hint"));
    Sortieren1->setText(tr("Liste sortieren", "Sortieren1 caption"));
    BSort->setStatusTip(tr("Die Einträge des Textes sortieren", "BSort hint"));
    Menu19->setText(tr("Dateien mit Dateigrösse einlesen", "Menu19 caption"));
    menu20->setText(tr("Nur Verzeichnisse einlesen", "menu20 caption"));
    ZeitPfad->setText(tr("Zeit und Pfad eintragen", "ZeitPfad caption"));
    BEnde->setStatusTip(tr("Beendet das Programm", "BEnde hint"));
    BStempel->setText(tr("Zeitstempel", "BStempel caption"));
    BStempel->setStatusTip(
        tr("Das Erstellungsdatum und den Pfad vorher eintragen", "BStempel hint"));
    DB1->setStatusTip(tr("DATEIEN EINLESEN", "DB1 hint"));
    DB12->setStatusTip(tr("DATEIEN EINLESEN", "DB12 hint"));
    DB13->setStatusTip(tr(
        "DATEIEN DES GEWÄHLTEN VERZEICHNISSES MIT DATEIGRÖSSE/DATUM/ZEIT EINLESEN", "DB13 hint"));
    DB14->setStatusTip(tr(
        "DATEIEN DES GEWÄHLTEN VERZEICHNISSES (BYTES/DATUM/ZEIT/ATTRIB.) EINLESEN", "DB14 hint"));
    DB5->setStatusTip(tr("NUR VERZEICHNIS-NAMEN EINLESEN (OHNE DATEIEN)", "DB5 hint"));
    DB6->setStatusTip(
        tr("ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWÄHLTEN EINLESEN - Kann etwas dauern !!",
           "DB6 hint"));
    // The compiler joins the adjacent literals without adding anything, so the space before each
    // closing quote is what separates the words. The joined text is the key, including the two
    // spaces after "ALLE".
    DB6a->setStatusTip(tr("ALLE  VERZEICHNISSE UND DATEIEN AB DEM AUSGEWÄHLTEN EINLESEN MIT ALLEN "
                          "ANGABEN - Kann etwas dauern !!",
                          "DB6a hint"));
    DB7->setStatusTip(tr("DEN ZEICHENSATZ DES TEXTES ÄNDERN", "DB7 hint"));
    DB20->setStatusTip(
        tr("EINLESEN MIT ZUSAMMENFASSUNG GRÖSSE/ANZAHL DER DATEIEN EINLESEN", "DB20 hint"));
    DB21->setStatusTip(tr("DIE BESCHRIFTUNGEN AUS DER LINKEN DIRECTORY-BOX KOPIEREN", "DB21 hint"));
    B30->setStatusTip(tr("Liest hintereinander Name/Bytes/Zeit des Verzeichnisses ein und kopiert "
                         "alles in die Zwischenablage",
                         "B30 hint"));
    BAlles->setText(tr("Tree alles", "BAlles caption"));
    // The same condition as for BPfad's hint: no text from here before the first accepted choice
    // of a language, even though the caption above is set every time.
    if (languageSwitched_)
        BAlles->setStatusTip(
            tr("BEIM TREE-BUTTON WERDEN ALLE LAUFWERKE KOMPLETT GEöFFNET", "BAlles hint"));
    Label1->setText(tr("1.Tab bei", "Label1 caption"));
    GroupBox1->setTitle(tr("Nur das ausgewählte Verzeichnis", "GroupBox1 caption"));
    menu21->setText(tr("Dateien mit allen Angaben einlesen", "menu21 caption"));
    ExportMenu->setTitle(tr("Exportieren", "ExportMenu caption"));
    SaveSnapshot->setText(tr("Snapshot speichern...", "SaveSnapshot caption"));
    CompareSnapshot->setText(tr("Mit Snapshot vergleichen...", "CompareSnapshot caption"));
    ExportHtml->setText(tr("Webseite (HTML)...", "ExportHtml caption"));
    ReadTree->setText(tr("Ordnerbaum neu einlesen", "ReadTree caption"));
    CompareHere->setText(
        tr("Mit Snapshot vergleichen (ausgewählter Ordner)...", "CompareHere caption"));
    Checksums->setText(tr("Prüfsummen", "Checksums caption"));
    Menu2->setStatusTip(tr("Den Text als Datei speichern", "Menu2 hint"));
    ExportJson->setStatusTip(tr("Den gewählten Zweig als JSON-Datei für andere Programme "
                                "exportieren (dieselbe Datei wie ein Snapshot)",
                                "ExportJson hint"));
    ExportCsv->setStatusTip(
        tr("Den gewählten Zweig als CSV-Tabelle exportieren", "ExportCsv hint"));
    ExportHtml->setStatusTip(
        tr("Den gewählten Zweig als Webseite zum Durchsehen exportieren", "ExportHtml hint"));
    SaveSnapshot->setStatusTip(tr("Den gewählten Zweig als Snapshot (den JSON-Export) speichern, "
                                  "um später damit zu vergleichen",
                                  "SaveSnapshot hint"));
    CompareSnapshot->setStatusTip(tr("Einen Snapshot mit seinem eigenen Ordner vergleichen, wie er "
                                     "jetzt ist; was sich geändert hat, kommt in den Text",
                                     "CompareSnapshot hint"));
    CompareHere->setStatusTip(
        tr("Einen Snapshot mit dem im Baum gewählten Ordner statt mit seinem eigenen vergleichen",
           "CompareHere hint"));
    Checksums->setStatusTip(tr("Die SHA-256-Prüfsumme jeder Datei des gewählten Zweiges, in der "
                               "Form, die sha256sum -c prüft",
                               "Checksums hint"));
    Menu3->setStatusTip(tr("Den Text drucken", "Menu3 hint"));
    Menu4->setStatusTip(tr("Beendet das Programm", "Menu4 hint"));
    Menu6->setStatusTip(
        tr("Den gesamten Text markieren und in die Zwischenablage kopieren", "Menu6 hint"));
    Menu7->setStatusTip(tr("Macht die letzte Eingabe rückgängig", "Menu7 hint"));
    menu10->setStatusTip(tr("Die Dateien des aktuellen Ordners einlesen", "menu10 hint"));
    Menu19->setStatusTip(
        tr("Die Dateien des aktuellen Ordners mit Dateigröße einlesen", "Menu19 hint"));
    menu21->setStatusTip(
        tr("Die Dateien des aktuellen Ordners mit Größe, Datum, Zeit und Attributen einlesen",
           "menu21 hint"));
    menu20->setStatusTip(
        tr("Nur die Ordner des gewählten Zweiges einlesen, ohne Dateien", "menu20 hint"));
    Menu9->setStatusTip(
        tr("Alle Dateien des gewählten Zweiges einlesen; der Info-Knopf hält die Liste an",
           "Menu9 hint"));
    menu11->setStatusTip(tr("Alle Zeilen des Textes zählen", "menu11 hint"));
    Sortieren1->setStatusTip(tr("Die Zeilen des Textes sortieren", "Sortieren1 hint"));
    ReadTree->setStatusTip(tr("Alle geöffneten Ordner des Baums neu einlesen", "ReadTree hint"));
    menu15->setStatusTip(tr("Change the language", "menu15 hint"));
    menu13->setStatusTip(tr("Den Zeichensatz des Textes ändern", "menu13 hint"));
    menu14->setStatusTip(
        tr("Bei einigen Listen den Pfad des Verzeichnisses anzeigen", "menu14 hint"));
    ZeitPfad->setStatusTip(
        tr("Den Pfad und das jetzige Datum mit Uhrzeit den Listen voranstellen", "ZeitPfad hint"));
    Alles->setStatusTip(
        tr("Der Tree-Knopf öffnet alle Ordner des Baums, bevor er die Beschriftungen kopiert",
           "Alles hint"));
    menu17->setStatusTip(tr("Zeigt Informationen über dieses Programm an", "menu17 hint"));
    menu18->setStatusTip(tr("Zeigt die Hilfe zu diesem Programm", "menu18 hint"));
    // The ellipsis here is one character, not the three dots used in the export entries, and the
    // catalogue key has to match it exactly.
    CatalogueAdd->setText(tr("Ordner katalogisieren …", "CatalogueAdd caption"));
    CatalogueSearch->setText(tr("Im Katalog suchen …", "CatalogueSearch caption"));
    CatalogueAdd->setStatusTip(
        tr("Den gewählten Ordner mit allem darunter in den Katalog aufnehmen, um ihn auch ohne "
           "den Datenträger aufzulisten und zu durchsuchen",
           "CatalogueAdd hint"));
    CatalogueSearch->setStatusTip(
        tr("Die Namen aller katalogisierten Snapshots durchsuchen; die Treffer kommen in den Text",
           "CatalogueSearch hint"));
    // A label does not resize itself when its text changes, so this has to come after Label1's
    // setText above; otherwise a longer translation could be cut off at the old width.
    Label1->adjustSize();

    // Beside them: texts the first design left as they were built.
    ExportJson->setText(tr("JSON...", "ExportJson caption"));
    ExportCsv->setText(tr("CSV...", "ExportCsv caption"));
    weitere1->setText(tr("weitere...", "weitere1 caption"));
    weitere1->setStatusTip(
        tr("Weitere Einstellungen: der Seiteneinzug, die Sprache und die Katalogdatei",
           "weitere1 hint"));
}

// Qt sends many kinds of change through here, so the base class sees every event first and only
// LanguageChange is acted on. weitere1 serves as the sign that the controls are made: an event
// arriving while it is still null is passed over, as RetranslateUi would use null pointers.
void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // (Not before the window's controls are made.)
    if (event->type() == QEvent::LanguageChange && weitere1)
        RetranslateUi();
}

// A switch made here leaves startLanguage_ alone, and that is the value SaveSettings stores.
void TForm1::menu15Click(QObject*) {
    // German goes to English, English (or French) to German.
    ChooseLanguage(menu15->Tag == listavo::GermanTag ? listavo::EnglishTag : listavo::GermanTag);
}

void TForm1::BSpracheClick(QObject* Sender) {
    menu15Click(Sender);
}

// The code is taken from menu15->Tag, not from the argument, because ChooseLanguage may refuse the
// tag. With English showing and an unknown tag passed in, startLanguage_ becomes the code for
// English.
void TForm1::ChooseStartLanguage(int tag) {
    ChooseLanguage(tag);
    startLanguage_ = listavo::LanguageCode(menu15->Tag);
}

void TForm1::ChooseLanguage(int tag) {
    // An unknown tag changes nothing at all, and the check also keeps the cast to LanguageTag
    // below within the three known values.
    if (tag != listavo::GermanTag && tag != listavo::EnglishTag && tag != listavo::FrenchTag)
        return;
    // Other methods read the current language from this Tag: the checksum texts for their number
    // format, StartExport for the web page's language.
    menu15->Tag = tag;
    // Set before Use() so that a retranslation it brings about already includes the two held-back
    // hints. Choosing the language already showing sets it too. LoadSettings reads it as well and
    // then leaves the stored language unapplied.
    languageSwitched_ = true;
    translations_->Use(static_cast<listavo::LanguageTag>(tag));
    // Form4 may not exist yet, and it is told the tag directly rather than through this window's
    // changeEvent.
    if (Form4)
        Form4->ShowLanguage(tag);
}

// Translated at each call, so it follows the current language without a place in RetranslateUi.
// The line break is part of the lookup key.
QString TForm1::ConfirmationQuestion() const {
    return tr("Diese Aktion kann etwas dauern !\nWirklich ausführen ?");
}
