// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnreadFoldersDialog.h"

#include "Icons.h"
#include "TextFormat.h"
#include "WindowTexts.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString UnreadFoldersList(const std::vector<listavo::UnreadableFolder>& folders) {
    QString text;
    for (const auto& f : folders)
        text += QString::fromStdString(listavo::DisplayName(f.path)) + QStringLiteral(": ") +
                StatusTexts::ErrorReason(f.error) + QLatin1Char('\n');
    return text;
}

UnreadFoldersDialog::UnreadFoldersDialog(const std::vector<listavo::UnreadableFolder>& folders,
                                         QWidget* parent, quint64 leftOut)
    : QDialog(parent), folders_(folders), leftOut_(leftOut) {
    setWindowIcon(Picture(QStringLiteral("listavo")));
    resize(560, folders.empty() ? 140 : 300);

    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    List = new QPlainTextEdit(this);
    List->setReadOnly(true);
    List->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A listing that only stopped early has no list to show.
    List->setVisible(!folders.empty());

    auto* buttons = new QDialogButtonBox(this);
    CopyButton = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    CloseButton = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    CopyButton->setVisible(!folders.empty());
    CloseButton->setDefault(true);
    connect(CopyButton, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(List->toPlainText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Retranslate();

    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(List, 1);
    column->addWidget(buttons);
}

void UnreadFoldersDialog::Retranslate() {
    setWindowTitle(tr("Nicht gelesene Ordner"));
    Label1->setText(
        StatusTexts::UnreadFoldersHeading(leftOut_, dotted(leftOut_), !folders_.empty()));
    List->setPlainText(UnreadFoldersList(folders_));
    CopyButton->setText(tr("Kopieren"));
    CloseButton->setText(tr("Schließen"));
}

void UnreadFoldersDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}
