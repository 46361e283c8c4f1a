// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The properties of one item: path, type, size, times, owner, permissions and attributes.
// Read once when the dialog is made (one lstat; a folder's size is not summed up, which
// would mean a walk). Its words follow the interface language, also while it is open.

#include <QDialog>

#include <string>
#include <sys/stat.h>

class QFormLayout;
class QPushButton;

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PropertiesDialog(const std::string& path, const std::string& displayName,
                              QWidget* parent = nullptr);

    // The shown values by their row ("Path", "Type", "Size", ... as written in English),
    // for tests.
    QString Value(const QString& row) const;
    // The caption of a row as shown, for tests.
    QString Label(const QString& row) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Writes every row and the title in the language in force.
    void Fill();

    std::string path_;
    std::string displayName_;
    struct stat st_ {};
    int error_ = 0;          // errno of the lstat, 0 when it succeeded
    std::string linkTarget_; // what a symbolic link points to
    QFormLayout* form_ = nullptr;
    QPushButton* close_ = nullptr;
};
