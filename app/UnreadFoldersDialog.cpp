// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnreadFoldersDialog.h"

#include "Icons.h"
#include "LanguageTable.h"
#include "TextFormat.h"
#include "WindowTexts.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString UnreadFoldersList(const std::vector<listavo::UnreadableFolder>& folders, bool english) {
    QString text;
    for (const auto& f : folders)
        text += QString::fromStdString(listavo::DisplayName(f.path)) + QStringLiteral(": ") +
                listavo::ErrorReason(f.error, english) + QLatin1Char('\n');
    return text;
}

UnreadFoldersDialog::UnreadFoldersDialog(const std::vector<listavo::UnreadableFolder>& folders,
                                         bool english, QWidget* parent, quint64 leftOut)
    : QDialog(parent) {
    setWindowTitle(english ? QStringLiteral("Folders not read")
                           : QStringLiteral("Nicht gelesene Ordner"));
    setWindowIcon(Picture(QStringLiteral("listavo")));
    resize(560, folders.empty() ? 140 : 300);

    Label1 = new QLabel(
        listavo::UnreadFoldersHeading(leftOut, dotted(leftOut), !folders.empty(), english), this);
    Label1->setWordWrap(true);
    List = new QPlainTextEdit(this);
    List->setReadOnly(true);
    List->setLineWrapMode(QPlainTextEdit::NoWrap);
    List->setPlainText(UnreadFoldersList(folders, english));
    // A listing that only stopped early has no list to show.
    List->setVisible(!folders.empty());

    auto* buttons = new QDialogButtonBox(this);
    CopyButton = buttons->addButton(english ? QStringLiteral("Copy") : QStringLiteral("Kopieren"),
                                    QDialogButtonBox::ActionRole);
    CloseButton =
        buttons->addButton(english ? QStringLiteral("Close") : QStringLiteral("Schließen"),
                           QDialogButtonBox::RejectRole);
    CopyButton->setVisible(!folders.empty());
    CloseButton->setDefault(true);
    connect(CopyButton, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(List->toPlainText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(List, 1);
    column->addWidget(buttons);
}
