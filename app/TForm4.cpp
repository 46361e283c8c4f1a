// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm4.h"

#include "Icons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TForm4::TForm4(QLabel* pageIndent, QWidget* parent) : QDialog(parent), pageIndent_(pageIndent) {
    setWindowIcon(Picture(QStringLiteral("listavo")));
    setModal(false);

    Label1 = new QLabel(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setCompleter(nullptr);
    ComboBox1->addItems({"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"});
    ComboBox1->setEditText(pageIndent_->text());
    Label1->setBuddy(ComboBox1);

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
    connect(CatalogueBrowse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getSaveFileName(
            this, tr("Choose the catalogue file"),
            CatalogueFile->text().isEmpty() ? CatalogueFile->placeholderText()
                                            : CatalogueFile->text(),
            QString(), nullptr, QFileDialog::DontConfirmOverwrite);
        if (chosen.isEmpty())
            return;
        CatalogueFile->setText(chosen);
        Q_EMIT CatalogueFileChanged(chosen);
    });
    Retranslate();
    resize(420, 110);

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(ComboBox1, 1);
    auto* catalogueRow = new QHBoxLayout;
    catalogueRow->addWidget(Label2);
    catalogueRow->addWidget(CatalogueFile, 1);
    catalogueRow->addWidget(CatalogueBrowse);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addLayout(catalogueRow);
    column->addStretch(1);
    column->addWidget(buttons);

    connect(ComboBox1, &QComboBox::editTextChanged, this, [this] { ComboBox1Change(ComboBox1); });
}

void TForm4::Retranslate() {
    setWindowTitle(tr("Listavo options"));
    Label1->setText(tr("Page indent:"));
    BitBtn1->setText(tr("Close"));
    Label2->setText(tr("Catalogue file:"));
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

void TForm4::FormPaint(QObject*) {
    // Only a different text is put in, so typing (which repaints) keeps the cursor.
    if (ComboBox1->currentText() != pageIndent_->text())
        ComboBox1->setEditText(pageIndent_->text());
}

void TForm4::ComboBox1Change(QObject*) {
    pageIndent_->setText(ComboBox1->currentText());
}
