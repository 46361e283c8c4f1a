// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartArguments.h"

#include "FileList.h"

#include <QFile>
#include <QFileInfo>

StartArguments ReadStartArguments(const QStringList& arguments) {
    StartArguments start;
    if (arguments.size() < 2 || arguments.at(1).isEmpty())
        return start;
    const QString first = arguments.at(1);
    if (QFileInfo(first).isDir()) {
        // Relative to the folder the program was started in; "..", "." and doubled
        // separators are resolved by the text alone, so a link keeps its own path.
        start.folder = QFile::decodeName(
            listavo::FileList::CanonicalFolder(QFile::encodeName(first).toStdString()).c_str());
        return start;
    }
    start.english = true;
    return start;
}
