// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowTexts.h"

#include <cerrno>
#include <cstring>

QString StatusTexts::CountNoun(quint64 count, Counted what) {
    const bool one = count == 1;
    switch (what) {
    case Counted::Lines:
        return one ? tr("Zeile", "one") : tr("Zeilen", "many");
    case Counted::Folders:
        return one ? tr("Ordner", "one") : tr("Ordner", "many");
    case Counted::Files:
        break;
    }
    return one ? tr("Datei", "one") : tr("Dateien", "many");
}

QString StatusTexts::UnreadFoldersText(quint64 count, const QString& shown) {
    const QString folders = CountNoun(count, Counted::Folders);
    return (count == 1 ? tr("%1 %2 konnte nicht gelesen werden")
                       : tr("%1 %2 konnten nicht gelesen werden"))
        .arg(shown, folders);
}

QString StatusTexts::ErrorReason(int error) {
    struct Reason {
        int error;
        const char* text;
    };
    static constexpr Reason reasons[] = {
        {EPERM, QT_TR_NOOP("Die Operation ist nicht erlaubt")},
        {ENOENT, QT_TR_NOOP("Datei oder Verzeichnis nicht gefunden")},
        {EINTR, QT_TR_NOOP("Unterbrechung während des Systemaufrufs")},
        {EIO, QT_TR_NOOP("Eingabe-/Ausgabefehler")},
        {EBADF, QT_TR_NOOP("Ungültiger Dateideskriptor")},
        {EAGAIN, QT_TR_NOOP("Die Ressource ist zur Zeit nicht verfügbar")},
        {ENOMEM, QT_TR_NOOP("Nicht genügend Hauptspeicher verfügbar")},
        {EACCES, QT_TR_NOOP("Keine Berechtigung")},
        {EBUSY, QT_TR_NOOP("Das Gerät oder die Ressource ist belegt")},
        {EEXIST, QT_TR_NOOP("Die Datei existiert bereits")},
        {EXDEV, QT_TR_NOOP("Ungültiger Link über Gerätegrenzen hinweg")},
        {ENODEV, QT_TR_NOOP("Kein passendes Gerät gefunden")},
        {ENOTDIR, QT_TR_NOOP("Ist kein Verzeichnis")},
        {EISDIR, QT_TR_NOOP("Ist ein Verzeichnis")},
        {EINVAL, QT_TR_NOOP("Das Argument ist ungültig")},
        {ENFILE, QT_TR_NOOP("Zu viele offene Dateien im System")},
        {EMFILE, QT_TR_NOOP("Zu viele offene Dateien")},
        {ETXTBSY, QT_TR_NOOP("Die Datei wird gerade ausgeführt")},
        {EFBIG, QT_TR_NOOP("Die Datei ist zu groß")},
        {ENOSPC, QT_TR_NOOP("Auf dem Gerät ist kein Speicherplatz mehr verfügbar")},
        {EROFS, QT_TR_NOOP("Das Dateisystem ist nur lesbar")},
        {EMLINK, QT_TR_NOOP("Zu viele Links")},
        {EPIPE, QT_TR_NOOP("Die Gegenseite hat die Verbindung geschlossen (Broken pipe)")},
        {ENAMETOOLONG, QT_TR_NOOP("Der Dateiname ist zu lang")},
        {ENOTEMPTY, QT_TR_NOOP("Das Verzeichnis ist nicht leer")},
        {ELOOP, QT_TR_NOOP("Zu viele Ebenen von symbolischen Links")},
        {EOVERFLOW, QT_TR_NOOP("Der Wert ist für den Datentyp zu groß")},
        {EOPNOTSUPP, QT_TR_NOOP("Die Operation wird nicht unterstützt")},
        {ENOTCONN, QT_TR_NOOP("Der Transportendpunkt ist nicht verbunden")},
        {ETIMEDOUT, QT_TR_NOOP("Die Wartezeit ist abgelaufen")},
        {ESTALE, QT_TR_NOOP("Veralteter Dateizugriff (NFS)")},
        {EDQUOT, QT_TR_NOOP("Das Speicherkontingent (Quota) ist überschritten")},
    };
    for (const Reason& r : reasons)
        if (r.error == error)
            return tr(r.text);
    return QString::fromLocal8Bit(std::strerror(error));
}

QString StatusTexts::ListingEndWord(bool stopped) {
    return stopped ? tr("Abgebrochen") : tr("Fertig");
}

QString StatusTexts::LeftOutFoldersText(quint64 count, const QString& shown) {
    return tr("%1 %2 nicht gelesen").arg(shown, CountNoun(count, Counted::Folders));
}

QString StatusTexts::UnreadFoldersHeading(quint64 leftOut, const QString& shown, bool unreadable) {
    QString text;
    if (leftOut > 0)
        text = tr("Die letzte Liste wurde mit dem Info-Knopf abgebrochen und ist unvollständig: "
                  "%1.")
                   .arg(LeftOutFoldersText(leftOut, shown));
    if (unreadable) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += tr("Diese Ordner konnten für die letzte Liste nicht gelesen werden; sie stehen "
                   "darin leer:");
    }
    return text;
}

QString StatusTexts::SortProgressText(int percent) {
    return tr("Sortieren: %1 %").arg(percent);
}

QString StatusTexts::SortedLinesText(quint64 count, const QString& shown) {
    return tr("%1 %2 sortiert").arg(shown, CountNoun(count, Counted::Lines));
}

QString StatusTexts::SortingLinesText(quint64 count, const QString& shown) {
    return tr("Sortieren: %1 %2 ...").arg(shown, CountNoun(count, Counted::Lines));
}
