#include "TForm4.h"

#include "Icons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm4::TForm4(QLabel* pageIndent, QWidget* parent) : QDialog(parent), pageIndent_(pageIndent) {
    setWindowTitle(QStringLiteral("Listavo Optionen"));
    setWindowIcon(Picture(QStringLiteral("listavo")));
    setModal(false);
    resize(291, 84);

    Label1 = new QLabel(QStringLiteral("Seiteneinzug:"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setCompleter(nullptr);
    ComboBox1->addItems({"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"});
    ComboBox1->setEditText(pageIndent_->text());
    Label1->setBuddy(ComboBox1);

    // The platform's close button: its caption and picture in the user's language.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    BitBtn1 = buttons->button(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(ComboBox1, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addStretch(1);
    column->addWidget(buttons);

    connect(ComboBox1, &QComboBox::editTextChanged, this, [this] { ComboBox1Change(ComboBox1); });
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
