#include "PropertiesDialog.h"

#include "FolderSearch.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Bytes(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString TimeText(const timespec& t) {
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(t.tv_sec);
    return QLocale().toString(dt, QLocale::LongFormat);
}

QString Permissions(mode_t m) {
    const char* bits = "rwxrwxrwx";
    QString s;
    for (int i = 0; i < 9; ++i)
        s += (m & (0400 >> i)) ? QChar(bits[i]) : QChar('-');
    return s + QString(" (%1)").arg(m & 07777, 4, 8, QChar('0'));
}

QString AttributeWords(uint32_t a) {
    QStringList words;
    if (a & 1)
        words << QObject::tr("read-only");
    if (a & 2)
        words << QObject::tr("hidden");
    if (a & 4)
        words << QObject::tr("system");
    if (a & 16)
        words << QObject::tr("folder");
    if (a & 32)
        words << QObject::tr("archive");
    return words.isEmpty() ? QObject::tr("none") : words.join(", ");
}

} // namespace

PropertiesDialog::PropertiesDialog(const std::string& path, const std::string& displayName,
                                   QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Properties of %1").arg(Bytes(displayName)));
    auto* form = new QFormLayout;
    auto add = [&](const QString& label, const QString& value) {
        auto* v = new QLabel(value);
        v->setObjectName(label);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label + ":", v);
    };
    add(tr("Name"), Bytes(displayName));
    add(tr("Path"), Bytes(path));
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        add(tr("Error"), QString::fromLocal8Bit(std::strerror(errno)));
    } else {
        QString type;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
            type = tr("Link to %1").arg(n > 0 ? Bytes(std::string(target, size_t(n))) : QString());
        } else if (S_ISDIR(st.st_mode)) {
            type = tr("Folder");
        } else if (S_ISREG(st.st_mode)) {
            type = QMimeDatabase()
                       .mimeTypeForFile(Bytes(path), QMimeDatabase::MatchExtension)
                       .comment();
        } else {
            type = tr("Special file");
        }
        add(tr("Type"), type);
        add(tr("Size"), S_ISDIR(st.st_mode)
                            ? tr("(not summed up)")
                            : tr("%1 bytes").arg(QLocale().toString(qlonglong(st.st_size))));
        add(tr("Modified"), TimeText(st.st_mtim));
        add(tr("Accessed"), TimeText(st.st_atim));
        add(tr("Changed"), TimeText(st.st_ctim));
        const passwd* pw = ::getpwuid(st.st_uid);
        const group* gr = ::getgrgid(st.st_gid);
        add(tr("Owner"), pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st.st_uid));
        add(tr("Group"), gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(st.st_gid));
        add(tr("Permissions"), Permissions(st.st_mode));
        const std::string name = path.substr(path.rfind('/') + 1);
        add(tr("Attributes"), AttributeWords(listavo::AttributesOf(name, st)));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString PropertiesDialog::Value(const QString& label) const {
    const auto* v = findChild<QLabel*>(label);
    return v ? v->text() : QString();
}
