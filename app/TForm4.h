// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;

// The options dialog: the page indent in points, the interface language and the catalogue
// file. Not modal; whatever is typed or chosen as the indent goes at once, unchecked, into
// the main window's page indent label, and every paint shows that label's text again. A
// language chosen is announced (languageChosen); the window switches and tells the dialog
// (ShowLanguage).
class TForm4 : public QDialog {
    Q_OBJECT
public:
    TForm4(QLabel* pageIndent, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* LanguageLabel = nullptr;
    QComboBox* LanguageBox = nullptr; // the offered languages, each named in itself
    // The catalogue file: empty for the default, which the field shows greyed. The window
    // takes a new name when editing ends (CatalogueFileChanged).
    QLabel* Label2 = nullptr;
    QLineEdit* CatalogueFile = nullptr;
    QPushButton* CatalogueBrowse = nullptr;

    // The language the interface has now (listavo::LanguageTag).
    void ShowLanguage(int tag);

    void FormPaint(QObject* Sender = nullptr);
    void ComboBox1Change(QObject* Sender = nullptr);

Q_SIGNALS:
    void languageChosen(int tag);
    void CatalogueFileChanged(const QString& file);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Title, label and button follow the interface language.
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QLabel* pageIndent_;
};
