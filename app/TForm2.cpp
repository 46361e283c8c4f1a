// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm2.h"

#include "Icons.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    // A dialog frame with only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Listavo " LISTAVO_VERSION_NUMBER));
    setFixedSize(468, 171);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 467, 61);
    Image1->setPixmap(Picture(QStringLiteral("banner")).pixmap(QSize(467, 61)));

    // Side by side under the banner, each wrapping within its half.
    Label2 = new QLabel(this);
    Label2->setGeometry(8, 64, 236, 32);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1 = new QLabel(this);
    Label1->setGeometry(248, 64, 212, 32);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Edit1 = new QLineEdit(QStringLiteral("https://listavo.example.org"), this);
    QFont big = Edit1->font();
    big.setPointSize(12);
    Edit1->setFont(big);
    Edit1->setReadOnly(true); // to select and copy; nothing reads it
    Edit1->setAlignment(Qt::AlignCenter);
    Edit1->setGeometry(8, 99, 452, 30);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    BitBtn1->setGeometry(196, 137, 75, 27);
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    BitBtn1->setFocus();
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
    Retranslate();
}

void TForm2::Retranslate() {
    // The box greets in German and in English side by side in every language; a third
    // language takes the place of the German line.
    Label2->setText(tr("Bitte unterstützt und besucht die folgende Seite"));
    Label1->setText(tr("Please support and visit this site:"));
    BitBtn1->setText(tr("OK"));
}

void TForm2::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void TForm2::BitBtn1Click(QObject*) {
    accept();
}
