// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The options dialog: the page indent in points and the interface language. Not modal;
// whatever is typed or chosen as the indent goes at once, unchecked, into the main window's
// page indent label, and every paint shows that label's text again. A language chosen is
// announced (languageChosen); the window switches and tells the dialog (ShowLanguage).
class TForm4 : public QDialog {
    Q_OBJECT
public:
    TForm4(QLabel* pageIndent, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* LanguageLabel = nullptr;
    QComboBox* LanguageBox = nullptr; // the offered languages, each named in itself

    // The language the interface has now (listavo::LanguageTag).
    void ShowLanguage(int tag);

    void FormPaint(QObject* Sender = nullptr);
    void ComboBox1Change(QObject* Sender = nullptr);

Q_SIGNALS:
    void languageChosen(int tag);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Title, label and button follow the interface language.
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QLabel* pageIndent_;
};
