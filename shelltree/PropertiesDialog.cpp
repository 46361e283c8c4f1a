// SPDX-License-Identifier: GPL-3.0-or-later
#include "PropertiesDialog.h"

#include "FolderSearch.h"
#include "TextFormat.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Shows the properties of one path as rows of selectable text. The constructor takes a single
// lstat snapshot, reads the target of a link, builds the frame and calls Fill, which makes all
// rows from that snapshot. A language change runs Fill again without another lstat, so captions
// change while size and times stay as first read. Value and Label find a row through the object
// name that Fill gives its value label.
QString Bytes(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Day, month, year and the time of day as the listings write them: the same in every
// interface language.
QString TimeText(const timespec& t) {
    std::tm local{};
    const std::time_t seconds = t.tv_sec;
    // A time that cannot be converted leaves the row empty.
    if (!localtime_r(&seconds, &local))
        return {};
    char text[64];
    return std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local) ? QString::fromLatin1(text)
                                                                         : QString();
}

QString Permissions(mode_t m) {
    const char* bits = "rwxrwxrwx";
    QString s;
    // Shifting 0400 right goes from the owner's read bit to the others' execute bit: 0754 gives
    // "rwxr-xr--".
    for (int i = 0; i < 9; ++i)
        s += (m & (0400 >> i)) ? QChar(bits[i]) : QChar('-');
    // The octal part also holds the set-user-ID, set-group-ID and sticky bits, which the nine
    // letters leave out: 04755 reads "rwxr-xr-x (4755)", and 0644 is padded to "(0644)".
    return s + QString(" (%1)").arg(m & 07777, 4, 8, QChar('0'));
}

// Words are joined in the order of the tests: 34 (2 + 32) gives "versteckt, Archiv". Bits not
// tested here add nothing.
QString AttributeWords(uint32_t a) {
    QStringList words;
    if (a & 1)
        words << PropertiesDialog::tr("schreibgeschützt");
    if (a & 2)
        words << PropertiesDialog::tr("versteckt");
    if (a & 4)
        words << PropertiesDialog::tr("System");
    // The second argument lets translators word this "Ordner" differently from the one in the type
    // row.
    if (a & 16)
        words << PropertiesDialog::tr("Ordner", "attribute");
    if (a & 32)
        words << PropertiesDialog::tr("Archiv");
    return words.isEmpty() ? PropertiesDialog::tr("keine") : words.join(", ");
}

} // namespace

PropertiesDialog::PropertiesDialog(const std::string& path, const std::string& displayName,
                                   QWidget* parent)
    : QDialog(parent), path_(path), displayName_(displayName) {
    // lstat describes a link itself rather than its target. errno is kept at once, since later
    // calls may change it, and Fill turns it into the error row.
    if (::lstat(path.c_str(), &st_) != 0) {
        error_ = errno;
    } else if (S_ISLNK(st_.st_mode)) {
        char target[4096];
        // readlink writes no terminating zero, so the target is taken by the returned length.
        // Targets beyond 4095 bytes are cut.
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n > 0)
            linkTarget_.assign(target, size_t(n));
    }
    form_ = new QFormLayout;
    // Not the platform's standard button: its caption would follow the system's language.
    auto* buttons = new QDialogButtonBox;
    // The caption stays empty until Fill sets it, so it can follow a language change.
    close_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    if (style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, this))
        close_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form_);
    layout->addWidget(buttons);
    // Comes last because Fill uses both form_ and close_.
    Fill();
}

void PropertiesDialog::Fill() {
    // removeRow also deletes the row's labels. Without this, a second Fill would leave two labels
    // under each object name, and pointers to labels must not be kept across calls.
    while (form_->rowCount() > 0)
        form_->removeRow(0);
    setWindowTitle(tr("Eigenschaften von %1").arg(Bytes(displayName_)));
    close_->setText(tr("Schließen"));
    // Each row is found by its English name (the object name), whatever language it shows.
    auto add = [&](const char* row, const QString& value) {
        auto* v = new QLabel(value);
        v->setObjectName(QString::fromUtf8(row));
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // tr(row) looks up the caption at run time; the QT_TR_NOOP marks in the calls below are
        // what lets the translation tools find these texts.
        form_->addRow(tr(row) + ":", v);
    };
    add(QT_TR_NOOP("Name"), Bytes(displayName_));
    add(QT_TR_NOOP("Pfad"), Bytes(path_));
    // Without a status the remaining rows would have nothing to show, so the error takes their
    // place.
    if (error_) {
        add(QT_TR_NOOP("Fehler"), QString::fromLocal8Bit(std::strerror(error_)));
        return;
    }
    // The link test works because st_ comes from lstat: a link to a folder shows as a link. A
    // regular file's type is judged by its extension, without reading its contents.
    QString type;
    if (S_ISLNK(st_.st_mode))
        type = tr("Verweis auf %1").arg(Bytes(linkTarget_));
    else if (S_ISDIR(st_.st_mode))
        type = tr("Ordner", "type");
    else if (S_ISREG(st_.st_mode))
        type =
            QMimeDatabase().mimeTypeForFile(Bytes(path_), QMimeDatabase::MatchExtension).comment();
    else
        type = tr("Spezialdatei");
    add(QT_TR_NOOP("Typ"), type);
    // The size stored for a folder says nothing about its contents, so a note stands in its place.
    add(QT_TR_NOOP("Größe"), S_ISDIR(st_.st_mode)
                                 ? tr("(nicht zusammengezählt)")
                                 : tr("%1 Bytes")
                                       .arg(QString::fromStdString(listavo::IntToDottedStr(
                                           static_cast<uint64_t>(st_.st_size)))));
    add(QT_TR_NOOP("Geändert"), TimeText(st_.st_mtim));
    add(QT_TR_NOOP("Letzter Zugriff"), TimeText(st_.st_atim));
    add(QT_TR_NOOP("Status geändert"), TimeText(st_.st_ctim));
    // Either pointer is null when the id has no entry, for example for files from another system;
    // the bare number is shown then.
    const passwd* pw = ::getpwuid(st_.st_uid);
    const group* gr = ::getgrgid(st_.st_gid);
    add(QT_TR_NOOP("Eigentümer"),
        pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st_.st_uid));
    add(QT_TR_NOOP("Gruppe"),
        gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(st_.st_gid));
    add(QT_TR_NOOP("Zugriffsrechte"), Permissions(st_.st_mode));
    // With no slash in the path, rfind gives npos, and npos + 1 wraps to 0, so the whole path is
    // the name.
    const std::string name = path_.substr(path_.rfind('/') + 1);
    add(QT_TR_NOOP("Attribute"), AttributeWords(listavo::AttributesOf(name, st_)));
}

void PropertiesDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Fill();
}

// An unknown row, or one left out because of an error, gives an empty string.
QString PropertiesDialog::Value(const QString& row) const {
    const auto* v = findChild<QLabel*>(row);
    return v ? v->text() : QString();
}

QString PropertiesDialog::Label(const QString& row) const {
    const auto* v = findChild<QLabel*>(row);
    // The caption has no object name of its own, so it is reached through the value label next to
    // it. Its text includes the colon, as in "Typ:".
    const auto* caption =
        v ? qobject_cast<QLabel*>(form_->labelForField(const_cast<QLabel*>(v))) : nullptr;
    return caption ? caption->text() : QString();
}
