// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm4.h"

#include "Icons.h"
#include "Translations.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Offers three options that take effect without an apply step. The indent field and the label
// passed in mirror each other: an edit is written to the label at once, and each paint copies the
// label back where the two differ. Language and catalogue choices leave as signals for the owner
// to act on. The label belongs to the caller and has to outlive the dialog, since painting and
// typing both use it.
TForm4::TForm4(QLabel* pageIndent, QWidget* parent) : QDialog(parent), pageIndent_(pageIndent) {
    setWindowIcon(Picture(QStringLiteral("listavo")));
    setModal(false);

    Label1 = new QLabel(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // Without this, typing 1 could be completed to 10, and the completed text would go straight
    // into the label.
    ComboBox1->setCompleter(nullptr);
    ComboBox1->addItems({"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"});
    ComboBox1->setEditText(pageIndent_->text());
    Label1->setBuddy(ComboBox1);

    LanguageLabel = new QLabel(this);
    LanguageBox = new QComboBox(this);
    // Each entry carries its tag as item data; the signal below and ShowLanguage go by that tag,
    // not by the position in the list.
    for (const listavo::OfferedLanguage& l : listavo::OfferedLanguages())
        LanguageBox->addItem(QString::fromUtf8(l.name), int(l.tag));
    LanguageLabel->setBuddy(LanguageBox);
    // activated comes only from a choice by the user, so ShowLanguage can set the index without
    // announcing the language again.
    connect(LanguageBox, &QComboBox::activated, this,
            [this](int index) { Q_EMIT languageChosen(LanguageBox->itemData(index).toInt()); });

    // A close button with the platform's picture; its caption follows the interface language
    // (a standard button's would follow the system's).
    auto* buttons = new QDialogButtonBox(this);
    BitBtn1 = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    if (style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, this))
        BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    Label2 = new QLabel(this);
    CatalogueFile = new QLineEdit(this);
    CatalogueFile->setObjectName(QStringLiteral("CatalogueFile"));
    Label2->setBuddy(CatalogueFile);
    CatalogueBrowse = new QPushButton(QStringLiteral("..."), this);
    connect(CatalogueFile, &QLineEdit::editingFinished, this,
            [this] { Q_EMIT CatalogueFileChanged(CatalogueFile->text()); });
    // Cancelling gives an empty name and changes nothing. An existing file may be picked without a
    // question about replacing it, as only its name is taken here.
    connect(CatalogueBrowse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getSaveFileName(
            this, tr("Katalogdatei wählen"),
            CatalogueFile->text().isEmpty() ? CatalogueFile->placeholderText()
                                            : CatalogueFile->text(),
            QString(), nullptr, QFileDialog::DontConfirmOverwrite);
        if (chosen.isEmpty())
            return;
        CatalogueFile->setText(chosen);
        // setText does not raise editingFinished, so the chosen name has to be announced here.
        Q_EMIT CatalogueFileChanged(chosen);
    });
    Retranslate();
    resize(420, 140);

    auto* catalogueRow = new QHBoxLayout;
    catalogueRow->addWidget(CatalogueFile, 1);
    catalogueRow->addWidget(CatalogueBrowse);
    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(LanguageLabel, 1, 0);
    grid->addWidget(LanguageBox, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addLayout(catalogueRow, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addStretch(1);
    column->addWidget(buttons);

    connect(ComboBox1, &QComboBox::editTextChanged, this, [this] { ComboBox1Change(ComboBox1); });
}

void TForm4::Retranslate() {
    setWindowTitle(tr("Listavo Optionen"));
    Label1->setText(tr("Seiteneinzug:"));
    LanguageLabel->setText(tr("Sprache:"));
    BitBtn1->setText(tr("Schließen"));
    Label2->setText(tr("Katalogdatei:"));
}

void TForm4::ShowLanguage(int tag) {
    // findData gives -1 for a tag that is not in the list; the selection then stays as it is.
    const int index = LanguageBox->findData(tag);
    if (index >= 0)
        LanguageBox->setCurrentIndex(index);
}

void TForm4::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void TForm4::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    FormPaint(this);
}

// If the label goes from 30 to 50, the next paint puts 50 into the field; ComboBox1Change writes
// the same 50 back, and the following paint finds both equal, so the exchange ends.
void TForm4::FormPaint(QObject*) {
    // Only a different text is put in, so typing (which repaints) keeps the cursor.
    if (ComboBox1->currentText() != pageIndent_->text())
        ComboBox1->setEditText(pageIndent_->text());
}

void TForm4::ComboBox1Change(QObject*) {
    pageIndent_->setText(ComboBox1->currentText());
}
