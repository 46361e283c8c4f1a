// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;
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

    void FormPaint(QObject* Sender = nullptr);
    void ComboBox1Change(QObject* Sender = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Title, label and button follow the interface language.
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QLabel* pageIndent_;
};
