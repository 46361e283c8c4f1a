// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;

// The options dialog: the page indent in points. Not modal; whatever is typed or chosen
// goes at once, unchecked, into the main window's page indent label, and every paint
// shows that label's text again.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    TForm4(QLabel* pageIndent, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    // The catalogue file: empty for the default, which the field shows greyed. The window
    // takes a new name when editing ends (CatalogueFileChanged).
    QLabel* Label2 = nullptr;
    QLineEdit* CatalogueFile = nullptr;
    QPushButton* CatalogueBrowse = nullptr;

    void FormPaint(QObject* Sender = nullptr);
    void ComboBox1Change(QObject* Sender = nullptr);

Q_SIGNALS:
    void CatalogueFileChanged(const QString& file);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Title, label and button follow the interface language.
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QLabel* pageIndent_;
};
