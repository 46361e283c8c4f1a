#pragma once

// The properties of one item: path, type, size, times, owner, permissions and attributes.
// Read once when the dialog is made (one lstat; a folder's size is not summed up, which
// would mean a walk).

#include <QDialog>

#include <string>

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PropertiesDialog(const std::string& path, const std::string& displayName,
                              QWidget* parent = nullptr);

    // The shown values by their label ("Path", "Type", "Size", ...), for tests.
    QString Value(const QString& label) const;
};
