// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BranchWalk.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The folders that the last branch listing could not read (and so listed as empty), each
// with the reason, opened from the status bar; and how many it left out because the Info
// button stopped it (`leftOut`). The listing's text stays as it is: its format has no place
// for them. In the interface language.
class UnreadFoldersDialog : public QDialog {
    Q_OBJECT
public:
    UnreadFoldersDialog(const std::vector<listavo::UnreadableFolder>& folders,
                        QWidget* parent = nullptr, quint64 leftOut = 0);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* List = nullptr;    // one folder a line: path, ": ", reason
    QPushButton* CopyButton = nullptr; // the list to the clipboard
    QPushButton* CloseButton = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    std::vector<listavo::UnreadableFolder> folders_;
    quint64 leftOut_ = 0;
};

// The list as the dialog shows it: one line per folder, its path (in the form the
// listings write names) and the reason, in the interface language.
QString UnreadFoldersList(const std::vector<listavo::UnreadableFolder>& folders);
