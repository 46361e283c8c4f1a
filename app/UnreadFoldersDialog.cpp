// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnreadFoldersDialog.h"

#include "Icons.h"
#include "TextFormat.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

QString UnreadFoldersList(const std::vector<listavo::UnreadableFolder>& folders) {
    QString text;
    for (const auto& f : folders)
        text += QString::fromStdString(listavo::DisplayName(f.path)) + QStringLiteral(": ") +
                QString::fromLocal8Bit(std::strerror(f.error)) + QLatin1Char('\n');
    return text;
}

UnreadFoldersDialog::UnreadFoldersDialog(const std::vector<listavo::UnreadableFolder>& folders,
                                         bool english, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(english ? QStringLiteral("Folders not read")
                           : QStringLiteral("Nicht gelesene Ordner"));
    setWindowIcon(Picture(QStringLiteral("listavo")));
    resize(560, 300);

    Label1 = new QLabel(english ? QStringLiteral("The last listing could not read these folders "
                                                 "and lists them as empty:")
                                : QStringLiteral("Diese Ordner konnte die letzte Liste nicht "
                                                 "lesen; sie stehen darin als leer:"),
                        this);
    Label1->setWordWrap(true);
    List = new QPlainTextEdit(this);
    List->setReadOnly(true);
    List->setLineWrapMode(QPlainTextEdit::NoWrap);
    List->setPlainText(UnreadFoldersList(folders));

    auto* buttons = new QDialogButtonBox(this);
    CopyButton = buttons->addButton(english ? QStringLiteral("Copy") : QStringLiteral("Kopieren"),
                                    QDialogButtonBox::ActionRole);
    CloseButton =
        buttons->addButton(english ? QStringLiteral("Close") : QStringLiteral("Schließen"),
                           QDialogButtonBox::RejectRole);
    CloseButton->setDefault(true);
    connect(CopyButton, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(List->toPlainText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(List, 1);
    column->addWidget(buttons);
}
