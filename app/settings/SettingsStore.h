// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace listavo {

enum class WindowState { Normal, Maximized, Minimized };

// What the main window keeps from one run to the next: its placement and the eleven
// stored properties, in the order they are restored. An empty field means that nothing
// usable was stored for it, so the window keeps the value it was built with; a field the
// window leaves empty when saving keeps what the file holds.
struct StoredSettings {
    std::optional<WindowState> windowState;
    std::optional<QRect> normalGeometry; // position and size of the normal (not maximised) window

    std::optional<bool> menu14Checked;   // "Verzeichnispfad anzeigen"
    std::optional<bool> zeitPfadChecked; // "Zeit und Pfad eintragen"
    std::optional<bool> allesChecked;    // "Alles öffnen bei Tree"
    std::optional<bool> bAllesFlat;
    std::optional<bool> bStempelFlat;
    std::optional<int> allesTag;
    std::optional<int> zeitPfadTag;
    std::optional<int> menu14Tag;
    // The text pane's font in QFont::toString() form: the window applies it when
    // QFont::fromString accepts it and keeps its font otherwise. The colour of the text goes
    // with it as "#rrggbb".
    std::optional<QString> richEdit1Font;
    std::optional<QString> richEdit1FontColor;
    std::optional<QString> shellTree1Path; // the folder selected in the tree
    std::optional<QString> label2Caption;  // the page indent, as text, stored unchanged
    // The width of the tree pane in pixels (a later addition: files without it still read).
    std::optional<int> panel1Width;
    // The interface language chosen in the options ("de", "en", "fr"; a later addition): the
    // window starts in it. The language button's switches are not kept.
    std::optional<QString> startLanguage;
    // The catalogue file the window uses (options dialog); unset: the command line's default.
    std::optional<QString> catalogueFile;
};

// The settings file "listavo.ini", section "position": a text file a person can read and
// edit. Loading never fails: a missing file or section leaves every field empty, and an
// entry whose text does not fit its property (a word that is no truth value, a number
// that is none) leaves just that field empty. Lines that cannot be read (binary junk, a
// stray quote; see IniScan.h) are passed over without disturbing the lines around them.
class SettingsStore {
public:
    explicit SettingsStore(QString filePath);

    // Where the file lives: beside the executable when a "listavo.ini" is there and that
    // folder (and the file) may be written (portable use), else in the user's configuration
    // folder, "<configHome>/listavo/listavo.ini".
    static QString Locate(const QString& executableFolder, const QString& configHome);
    // The same for this process (needs the application object): the executable's folder,
    // $XDG_CONFIG_HOME or ~/.config.
    static QString Locate();

    const QString& filePath() const { return filePath_; }

    StoredSettings load() const;

    // Writes every field that has a value (the folder is created when missing); every other
    // readable entry and section of the file stays. A file with unreadable lines is first
    // kept as it is in "listavo.ini.damaged" beside it and rewritten without them. False
    // when the file cannot be written, with a message for the user in *error; the values
    // are then lost for the next run, and the file on disk is left as it was.
    bool save(const StoredSettings& values, QString* error = nullptr) const;

    // The keys of the stored properties, in the order they are restored.
    static const QStringList& PropertyKeys();

private:
    QString filePath_;
};

} // namespace listavo
