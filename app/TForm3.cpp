// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm3.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

// Asks a yes-or-no question in a small window of fixed size and leaves the answer in Tag. OK sets
// Tag to 1 and accepts; Cancel, Escape and the close box reject and leave Tag as it was. Tag is
// cleared here only during construction, so a dialog shown again after an OK still holds 1 unless
// the caller resets it.
TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("???"));
    setFixedSize(279, 105);

    Label1 = new QLabel(this);
    Label1->setGeometry(12, 8, 255, 54);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    OKBtn = new QPushButton(this);
    OKBtn->setGeometry(62, 70, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setGeometry(142, 70, 75, 25);
    Retranslate();
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(OKBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });

    FormCreate(this);
}

void TForm3::Retranslate() {
    OKBtn->setText(tr("OK"));
    CancelBtn->setText(tr("Abbrechen"));
}

void TForm3::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void TForm3::FormCreate(QObject*) {
    Tag = 0;
}

void TForm3::OKBtnClick(QObject*) {
    Tag = 1;
    accept();
}

void TForm3::CancelBtnClick(QObject*) {
    reject();
}

// Runs at each show, so a dialog the user moved is centred again next time. On a free area of 1920
// x 1040 at the origin, 959,519 less 139,52 puts the corner at 820,467.
void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen, not over the main window.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
