// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The confirmation dialog. The caller puts the question into Label1, shows the dialog
// modally and reads Tag: 1 when the user chose OK (the caller sets it back to 0), 0 when
// the user declined (Cancel, Escape or the close box).
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    int Tag = 0;

    void FormCreate(QObject* Sender = nullptr);
    void OKBtnClick(QObject* Sender = nullptr);
    void CancelBtnClick(QObject* Sender = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    // The buttons follow the interface language.
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
};
