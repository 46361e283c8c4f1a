// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include "IniScan.h"
#include "SettingsLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>
#include <QVariant>

#include <unistd.h>

namespace listavo {

namespace {

const QString IniName = QStringLiteral("listavo.ini");
const QString Section = QStringLiteral("position");

// These keys stand outside PropertyKeys() and are looked up by name in both Read and Write.
// Renaming one makes the entry in existing settings files go unnoticed.
const QString KeyState = QStringLiteral("WindowState");
const QString KeyLeft = QStringLiteral("WindowLeft");
const QString KeyTop = QStringLiteral("WindowTop");
const QString KeyWidth = QStringLiteral("WindowWidth");
const QString KeyHeight = QStringLiteral("WindowHeight");
const QString KeyFontColor = QStringLiteral("RichEdit1.Font.Color");
const QString KeyPanel1Width = QStringLiteral("Panel1.Width");
const QString KeyStartLanguage = QStringLiteral("StartLanguage");
const QString KeyCatalogue = QStringLiteral("Catalogue.File");

// access() answers for the process's real user, and a path that does not exist counts as not
// writable too.
bool Writable(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// An entry whose text does not fit its property: the window keeps its own value.
void Ignored(const QString& key, const QString& text) {
    qCDebug(logSettings) << "entry" << key << "ignored: its value" << text << "does not fit";
}

// The entry's text, or nothing when it is missing or holds no plain text (QSettings
// hands back other types for "@Variant(...)" and similar forms).
std::optional<QString> Text(const QSettings& s, const QString& key) {
    // The key is relative to the group the caller has opened, so "Alles.Tag" is looked up as
    // "position/Alles.Tag". A missing entry gives an invalid QVariant, which matches neither type
    // below.
    const QVariant v = s.value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    // An unquoted value with commas comes back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return std::nullopt;
}

// Blanks around the word and its case do not matter: " TRUE " and "1" are true, while "yes" is
// logged and dropped. A missing entry gives the same empty result without a log line.
std::optional<bool> Bool(const QSettings& s, const QString& key) {
    const auto t = Text(s, key);
    if (!t)
        return std::nullopt;
    const QString v = t->trimmed().toLower();
    if (v == QLatin1String("true") || v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("false") || v == QLatin1String("0"))
        return false;
    Ignored(key, *t);
    return std::nullopt;
}

// Base 10 is fixed, so "010" is 10 and "0x10" is rejected. A number too large for int, such as
// 3000000000, also clears ok and is dropped.
std::optional<int> Int(const QSettings& s, const QString& key) {
    const auto t = Text(s, key);
    if (!t)
        return std::nullopt;
    bool ok = false;
    const int v = t->trimmed().toInt(&ok, 10);
    if (!ok)
        Ignored(key, *t);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The words accepted here must stay the ones StateText writes, or a saved state would not be
// restored.
std::optional<WindowState> State(const QSettings& s) {
    const auto t = Text(s, KeyState);
    if (!t)
        return std::nullopt;
    const QString v = t->trimmed().toLower();
    if (v == QLatin1String("normal"))
        return WindowState::Normal;
    if (v == QLatin1String("maximized"))
        return WindowState::Maximized;
    if (v == QLatin1String("minimized"))
        return WindowState::Minimized;
    Ignored(KeyState, *t);
    return std::nullopt;
}

// Without a default label a compiler can warn when WindowState gains a value. Normal leaves the
// switch and takes the return at the end.
QString StateText(WindowState state) {
    switch (state) {
    case WindowState::Maximized:
        return QStringLiteral("maximized");
    case WindowState::Minimized:
        return QStringLiteral("minimized");
    case WindowState::Normal:
        break;
    }
    return QStringLiteral("normal");
}

// The folder appears in the text only for AccessError; save also passes that status itself when
// rewriting a damaged file fails.
QString Reason(QSettings::Status status, const QString& folder) {
    if (status == QSettings::AccessError)
        return QStringLiteral("the file or its folder \"%1\" is not writable").arg(folder);
    return QStringLiteral("the file could not be written");
}

// Every value is written as text, so it reads back the same way from this process's
// cache of the file as from the file itself.
void Write(QSettings& s, const StoredSettings& v) {
    s.beginGroup(Section);
    if (v.windowState)
        s.setValue(KeyState, StateText(*v.windowState));
    // The four numbers are written together because Read accepts the geometry only when all of
    // them are there.
    if (v.normalGeometry) {
        s.setValue(KeyLeft, QString::number(v.normalGeometry->x()));
        s.setValue(KeyTop, QString::number(v.normalGeometry->y()));
        s.setValue(KeyWidth, QString::number(v.normalGeometry->width()));
        s.setValue(KeyHeight, QString::number(v.normalGeometry->height()));
    }
    const QStringList& keys = SettingsStore::PropertyKeys();
    auto setBool = [&](int i, const std::optional<bool>& b) {
        if (b)
            s.setValue(keys[i], *b ? QStringLiteral("true") : QStringLiteral("false"));
    };
    auto setInt = [&](int i, const std::optional<int>& n) {
        if (n)
            s.setValue(keys[i], QString::number(*n));
    };
    // Takes the key itself, not an index, since it also serves entries outside PropertyKeys(). A
    // field holding an empty text is still written; only an unset one is skipped.
    auto setText = [&](const QString& key, const std::optional<QString>& t) {
        if (t)
            s.setValue(key, *t);
    };
    // The numbers are positions in PropertyKeys() and must match those in Read. A mismatch would
    // store one property under another's name.
    setBool(0, v.menu14Checked);
    setBool(1, v.zeitPfadChecked);
    setBool(2, v.allesChecked);
    setBool(3, v.bAllesFlat);
    setBool(4, v.bStempelFlat);
    setInt(5, v.allesTag);
    setInt(6, v.zeitPfadTag);
    setInt(7, v.menu14Tag);
    setText(keys[8], v.richEdit1Font);
    setText(KeyFontColor, v.richEdit1FontColor);
    setText(keys[9], v.shellTree1Path);
    setText(keys[10], v.label2Caption);
    if (v.panel1Width)
        s.setValue(KeyPanel1Width, QString::number(*v.panel1Width));
    setText(KeyStartLanguage, v.startLanguage);
    // An unset field leaves the file's earlier name in place. To drop that name the field must
    // hold an empty text, which overwrites the entry and which Read turns back into unset.
    setText(KeyCatalogue, v.catalogueFile);
    s.endGroup();
}

StoredSettings Read(QSettings& s) {
    StoredSettings v;
    s.beginGroup(Section);
    v.windowState = State(s);
    const auto left = Int(s, KeyLeft), top = Int(s, KeyTop);
    const auto width = Int(s, KeyWidth), height = Int(s, KeyHeight);
    // All or nothing: a missing number or a width of 0 drops the whole rectangle. Left and top may
    // be negative, as on a screen to the left of the main one: -1200, 50, 800, 600 is accepted.
    if (left && top && width && height && *width > 0 && *height > 0)
        v.normalGeometry = QRect(*left, *top, *width, *height);

    const QStringList& keys = SettingsStore::PropertyKeys();
    v.menu14Checked = Bool(s, keys[0]);
    v.zeitPfadChecked = Bool(s, keys[1]);
    v.allesChecked = Bool(s, keys[2]);
    v.bAllesFlat = Bool(s, keys[3]);
    v.bStempelFlat = Bool(s, keys[4]);
    v.allesTag = Int(s, keys[5]);
    v.zeitPfadTag = Int(s, keys[6]);
    v.menu14Tag = Int(s, keys[7]);
    // A font typed without quotes, such as Sans,10, arrives here as one text again. Whether it
    // names a usable font is not checked at this point; only a blank one counts as unset.
    v.richEdit1Font = Text(s, keys[8]);
    if (v.richEdit1Font && v.richEdit1Font->trimmed().isEmpty())
        v.richEdit1Font.reset();
    v.richEdit1FontColor = Text(s, KeyFontColor);
    // Exactly six hex digits after the #: "#ff8000" passes, "#f80" and "red" are dropped. The text
    // is not trimmed first.
    static const QRegularExpression colour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (v.richEdit1FontColor && !colour.match(*v.richEdit1FontColor).hasMatch()) {
        Ignored(KeyFontColor, *v.richEdit1FontColor);
        v.richEdit1FontColor.reset();
    }
    // Path and caption are taken as they stand, even when empty, so an empty text here differs
    // from a missing entry.
    v.shellTree1Path = Text(s, keys[9]);
    v.label2Caption = Text(s, keys[10]);
    v.panel1Width = Int(s, KeyPanel1Width);
    if (v.panel1Width && *v.panel1Width <= 0) {
        Ignored(KeyPanel1Width, QString::number(*v.panel1Width));
        v.panel1Width.reset();
    }
    v.startLanguage = Text(s, KeyStartLanguage);
    // Checks the form alone: "de" passes and so does "zz", while "DE" and "deu" are dropped.
    static const QRegularExpression code(QStringLiteral("^[a-z]{2}$"));
    if (v.startLanguage && !code.match(*v.startLanguage).hasMatch()) {
        Ignored(KeyStartLanguage, *v.startLanguage);
        v.startLanguage.reset();
    }
    v.catalogueFile = Text(s, KeyCatalogue);
    if (v.catalogueFile && v.catalogueFile->isEmpty())
        v.catalogueFile.reset();
    s.endGroup();
    return v;
}

} // namespace

SettingsStore::SettingsStore(QString filePath) : filePath_(std::move(filePath)) {}

// The folder must be writable as well as the file, because saving normally builds the new content
// in a temporary file beside the old one and renames it.
QString SettingsStore::Locate(const QString& executableFolder, const QString& configHome) {
    const QString beside = QDir(executableFolder).filePath(IniName);
    const bool besideExists = QFileInfo(beside).isFile();
    if (besideExists && Writable(executableFolder) && Writable(beside)) {
        qCDebug(logSettings) << "settings file" << beside << "(portable, beside the program)";
        return beside;
    }
    if (besideExists)
        qCDebug(logSettings) << "settings file" << beside
                             << "not used: it or its folder is not writable";
    // Returned whether or not the file exists yet; save creates the folder when it is needed.
    const QString inConfig = QDir(configHome).filePath(QStringLiteral("listavo/") + IniName);
    qCDebug(logSettings) << "settings file" << inConfig << "(the user's configuration folder)";
    return inConfig;
}

QString SettingsStore::Locate() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The base directory specification ignores a relative value.
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return Locate(QCoreApplication::applicationDirPath(), configHome);
}

const QStringList& SettingsStore::PropertyKeys() {
    // Read and Write address this list by number: 0 to 4 are truth values, 5 to 7 whole numbers, 8
    // to 10 texts. Inserting or moving a key means renumbering both.
    static const QStringList keys = {
        QStringLiteral("menu14.Checked"), QStringLiteral("ZeitPfad.Checked"),
        QStringLiteral("Alles.Checked"),  QStringLiteral("BAlles.Flat"),
        QStringLiteral("BStempel.Flat"),  QStringLiteral("Alles.Tag"),
        QStringLiteral("ZeitPfad.Tag"),   QStringLiteral("menu14.Tag"),
        QStringLiteral("RichEdit1.Font"), QStringLiteral("ShellTree1.Path"),
        QStringLiteral("Label2.Caption"),
    };
    return keys;
}

StoredSettings SettingsStore::load() const {
    QFile file(filePath_);
    if (!QFileInfo(filePath_).isFile())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(logSettings) << "settings file" << filePath_
                             << "cannot be read:" << file.errorString();
        return {};
    }
    // The raw bytes are examined before QSettings parses anything, since the result decides which
    // file it is given.
    const IniScan scan = ScanIni(file.readAll());
    if (!scan.damaged) {
        QSettings s(filePath_, QSettings::IniFormat);
        return Read(s);
    }
    qCDebug(logSettings) << "settings file" << filePath_
                         << "has unreadable lines: they are passed over";
    // The readable lines alone, so that nothing unreadable runs into them.
    QTemporaryFile readable;
    // The flush matters because QSettings opens the file by its name and would miss bytes still in
    // the buffer. A short write counts as failure, so a truncated copy is never read.
    if (!readable.open() || readable.write(scan.readable) != scan.readable.size() ||
        !readable.flush())
        return {};
    // Declared after the temporary file and so destroyed before it, which removes that file. The
    // damaged original stays untouched by loading.
    QSettings s(readable.fileName(), QSettings::IniFormat);
    return Read(s);
}

bool SettingsStore::save(const StoredSettings& values, QString* error) const {
    const QFileInfo info(filePath_);
    const QString folder = info.absolutePath();
    // Shared exit for every failure: it logs the reason, fills *error if the caller passed one,
    // and gives the false that save returns.
    auto failed = [&](const QString& reason) {
        qCDebug(logSettings) << "saving the settings to" << filePath_ << "failed:" << reason;
        if (error)
            *error = QStringLiteral("The settings could not be saved to \"%1\": %2.")
                         .arg(QDir::toNativeSeparators(filePath_), reason);
        return false;
    };
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("the folder \"%1\" cannot be created").arg(folder));

    // A file with unreadable lines is never merged into (QSettings would carry the junk
    // over and lose what it swallowed): it is kept as it is beside, and the readable lines
    // go on in the file, so no readable entry of any section is lost.
    if (QFile file(filePath_); QFileInfo(filePath_).isFile() && file.open(QIODevice::ReadOnly)) {
        const IniScan scan = ScanIni(file.readAll());
        file.close();
        if (scan.damaged) {
            const QString aside = filePath_ + QStringLiteral(".damaged");
            qCDebug(logSettings) << "settings file" << filePath_
                                 << "has unreadable lines: kept as it was in" << aside;
            // QFile::copy does not overwrite, so an earlier copy has to go first; only the latest
            // damaged state is kept. If the removal fails, the copy fails as well and is reported.
            QFile::remove(aside);
            if (!QFile::copy(filePath_, aside))
                return failed(QStringLiteral("it holds unreadable lines, and the copy \"%1\" "
                                             "that would keep them cannot be written")
                                  .arg(QDir::toNativeSeparators(aside)));
            // Reached only once the copy exists. The new content replaces the file at commit();
            // the fallback permits writing directly into it where no temporary file can be created
            // in the folder.
            QSaveFile cleaned(filePath_);
            cleaned.setDirectWriteFallback(true);
            if (!cleaned.open(QIODevice::WriteOnly) ||
                cleaned.write(scan.readable) != scan.readable.size() || !cleaned.commit())
                return failed(Reason(QSettings::AccessError, folder));
        }
    }
    // Opened only after the cleaning above, so that QSettings parses the rewritten file and merges
    // the values into its readable entries.
    QSettings s(filePath_, QSettings::IniFormat);
    Write(s, values);
    // setValue changes only the copy in memory. sync() does the writing, so a status read before
    // it would miss a failed write.
    s.sync();
    const QSettings::Status status = s.status();
    if (status != QSettings::NoError)
        return failed(Reason(status, folder));
    // Clears a message left in the caller's string by an earlier failed save.
    if (error)
        error->clear();
    return true;
}

} // namespace listavo
