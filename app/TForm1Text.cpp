// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands on the text as a whole: save, print, copy, undo, count, font,
// help and sort. Saving, counting, sorting (PaneJobs) and printing (PanePrintJob) run on
// worker threads, so none of them holds up the window on a long text.

#include "TForm1.h"

#include "BusyCursor.h"
#include "HelpWindow.h"
#include "PaneJobs.h"
#include "PanePrintJob.h"
#include "Translations.h"
#include "WindowTexts.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QStatusBar>
#include <QTimer>

namespace {

const QString AppTitle = QStringLiteral("Listavo");

// Cancels a print when Esc is pressed in any of the program's windows, whichever control
// has the focus (the pane would take Esc for itself); it goes with the print job.
class EscCancelsPrint : public QObject {
public:
    explicit EscCancelsPrint(PanePrintJob* job) : QObject(job), job_(job) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            job_->cancel();
            return true;
        }
        return false;
    }

private:
    PanePrintJob* job_;
};

// How long a notice stays in the status bar.
constexpr int noticeMs = 8000;

} // namespace

void TForm1::connectTextCommands() {
    auto onClick = [this](SpeedButton* b, void (TForm1::*handler)(QObject*)) {
        connect(b, &QToolButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    auto onMenu = [this](MenuItem* m, void (TForm1::*handler)(QObject*)) {
        connect(m, &QAction::triggered, this, [this, m, handler] { (this->*handler)(m); });
    };
    onMenu(Menu2, &TForm1::Menu2Click);
    onClick(BSpeichern, &TForm1::BSpeichernClick);
    onMenu(Menu3, &TForm1::Menu3Click);
    onClick(BDrucken, &TForm1::BDruckenClick);
    onMenu(Menu6, &TForm1::Menu6Click);
    onClick(BKopieren, &TForm1::BKopierenClick);
    onMenu(Menu7, &TForm1::Menu7Click);
    onClick(BUndo, &TForm1::BUndoClick);
    onMenu(menu11, &TForm1::menu11Click);
    onClick(BCount, &TForm1::BCountClick);
    onMenu(menu13, &TForm1::menu13Click);
    onClick(DB7, &TForm1::DB7Click);
    onMenu(menu18, &TForm1::menu18Click);
    onClick(BHilfe, &TForm1::BHilfeClick);
    onMenu(Sortieren1, &TForm1::Sortieren1Click);
    onClick(BSort, &TForm1::BSortClick);
    onMenu(menu15, &TForm1::menu15Click);
    onClick(BSprache, &TForm1::BSpracheClick);

    // The font dialog keeps its own font, the general font at 8 points to begin with.
    FontDialog1 = new QFontDialog(this);
    FontDialog1Font = TextPane::ResolveFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    Jobs = new PaneJobs(RichEdit1, this);
    connect(Jobs, &PaneJobs::saveFinished, this, &TForm1::SaveFinished);
    connect(Jobs, &PaneJobs::sortFinished, this, &TForm1::SortFinished);
    connect(Jobs, &PaneJobs::sortProgress, this,
            [this](int percent) { ShowJobStatus(StatusTexts::SortProgressText(percent)); });
    connect(Jobs, &PaneJobs::countFinished, this, &TForm1::CountFinished);

    // While a job reads the text, the pane does not take typing: it says why.
    connect(RichEdit1, &QsciScintillaBase::SCN_MODIFYATTEMPTRO, this, [this] {
        StatusBar1->showMessage(tr("Der Text wird gerade gespeichert, gezählt, sortiert oder "
                                   "gedruckt; danach kann er wieder bearbeitet werden."),
                                noticeMs);
    });
    // Ending without closing the window (the session ends, the application is told to
    // quit) still writes the settings.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (settingsLoaded_ && !settingsSaved_)
            SaveSettings();
    });
}

void TForm1::Menu2Click(QObject*) {
    // A dialog of its own for each save, gone once it closes: a dialog kept for later kept
    // its name completion list too, which stayed on screen after Return and took the next
    // click.
    // Title and filters as the first design had them, English in German and English too.
    QFileDialog dialog(this, tr("Listavo SAVE"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // "All files" matches every name: "*.*" would hide the names without a dot here.
    dialog.setNameFilters({tr("text-files (*.txt)"), tr("all files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // An existing file is replaced only once the user has said so, as the exports ask.
    // It opens in the folder saved to last, that file's name selected, so that a name typed
    // replaces it; the first time, in the working folder.
    const QFileInfo last(lastSaved_);
    if (!lastSaved_.isEmpty()) {
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    SaveDialog1 = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    SaveDialog1 = nullptr;
    const QStringList files = dialog.selectedFiles();
    if (!accepted || files.isEmpty())
        return;
    // The text as it is now goes to the file on a worker; the window stays usable.
    Jobs->save(files.first());
    StatusBar1->showMessage(
        tr("Der Text wird gespeichert: %1").arg(QDir::toNativeSeparators(files.first())));
}

void TForm1::SaveFinished(const QString& fileName, const QString& error) {
    if (!error.isEmpty()) {
        StatusBar1->clearMessage();
        QMessageBox::warning(this, AppTitle, error);
        return;
    }
    lastSaved_ = fileName;
    StatusBar1->showMessage(tr("Gespeichert: %1").arg(QDir::toNativeSeparators(fileName)),
                            noticeMs);
}

void TForm1::BSpeichernClick(QObject* Sender) {
    Menu2Click(Sender);
}

PanePrinter& TForm1::Printer() {
    if (!printer_)
        printer_ = std::make_unique<PanePrinter>();
    return *printer_;
}

void TForm1::Menu3Click(QObject*) {
    // One print at a time: the printer is the running job's until it ends.
    if (PrintJob) {
        StatusBar1->showMessage(tr("Es wird schon gedruckt."), noticeMs);
        return;
    }
    PanePrinter& printer = Printer();
    if (!PrintDialog1)
        PrintDialog1 = new QPrintDialog(&printer, this);
    if (PrintDialog1->exec() != QDialog::Accepted)
        return;
    printer.setDocName(AppTitle);
    // Across the page the text takes the whole printable width, so the page indent is the
    // only left margin; above and below it keeps the printer's margins, where a printer
    // would cut off a line at the paper's edge.
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF least = layout.minimumMargins();
    const QMarginsF margins = layout.margins();
    printer.setPageMargins(QMarginsF(least.left(), margins.top(), least.right(), margins.bottom()),
                           layout.units());
    // The pages are made on a worker; the window answers meanwhile.
    PrintJob = new PanePrintJob(*RichEdit1, printer, this);
    connect(PrintJob, &PanePrintJob::progress, this, [this](qint64 done, qint64 lines, int pages) {
        const int percent = lines > 0 ? int(done * 100 / lines) : 100;
        StatusBar1->showMessage(
            tr("Drucken: %1 %, Seite %2 - Abbrechen mit Esc oder Info").arg(percent).arg(pages));
    });
    connect(PrintJob, &PanePrintJob::finished, this, &TForm1::PrintFinished);
    new EscCancelsPrint(PrintJob);
    printBusy_ = std::make_unique<BusyCursor>(Qt::BusyCursor);
    StatusBar1->showMessage(tr("Drucken ..."));
    PrintJob->start();
}

void TForm1::PrintFinished(bool printed, bool cancelled) {
    PrintJob->deleteLater();
    PrintJob = nullptr;
    printBusy_.reset();
    if (cancelled) {
        StatusBar1->showMessage(tr("Drucken abgebrochen."), noticeMs);
        return;
    }
    StatusBar1->clearMessage();
    if (!printed)
        QMessageBox::warning(this, AppTitle, tr("Der Text konnte nicht gedruckt werden."));
}

void TForm1::BDruckenClick(QObject* Sender) {
    Menu3Click(Sender);
}

void TForm1::Menu6Click(QObject*) {
    // The whole text is selected, as the pane's own copy does; a long one reaches the
    // clipboard from a worker a moment later.
    RichEdit1->selectAll(true);
    Jobs->copy();
}

void TForm1::BKopierenClick(QObject* Sender) {
    Menu6Click(Sender);
}

void TForm1::Menu7Click(QObject*) {
    // The request goes to whichever control of this window has the focus; controls that
    // have nothing to undo ignore it. The buttons take no focus, so after typing in the
    // pane the pane still has it.
    QWidget* target = focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit())
        target = combo->lineEdit();
    if (target && target->metaObject()->indexOfMethod("undo()") >= 0)
        QMetaObject::invokeMethod(target, "undo");
}

void TForm1::BUndoClick(QObject* Sender) {
    Menu7Click(Sender);
}

void TForm1::menu11Click(QObject*) {
    // A long text is counted on a worker; the answer comes when it is done.
    if (!Jobs->count(ZeitPfad->isChecked()))
        return;
    if (Jobs->counting())
        StatusBar1->showMessage(tr("Die Zeilen werden gezählt ..."));
}

void TForm1::CountFinished(long long count) {
    if (StatusBar1->currentMessage() == tr("Die Zeilen werden gezählt ..."))
        StatusBar1->clearMessage();
    // The number with thousands dots as in the status bar (English in the command-line
    // tool's words, "1 Lines" included).
    const QString number = count >= 0 ? dotted(quint64(count)) : QString::number(count);
    const QString message = count == 1 ? tr("1 Zeile") : tr("%1 Zeilen").arg(number);
    QMessageBox box(QMessageBox::NoIcon, AppTitle, message, QMessageBox::Ok, this);
    box.exec();
}

void TForm1::BCountClick(QObject* Sender) {
    menu11Click(Sender);
}

void TForm1::menu13Click(QObject*) {
    FontDialog1->setCurrentFont(FontDialog1Font);
    if (FontDialog1->exec() != QDialog::Accepted)
        return;
    FontDialog1Font = FontDialog1->selectedFont();
    RichEdit1->setPaneFont(FontDialog1Font);
}

void TForm1::DB7Click(QObject* Sender) {
    menu13Click(Sender);
}

void TForm1::menu18Click(QObject*) {
    if (!Help)
        Help = new HelpWindow(this);
    Help->ShowContents(listavo::LanguageCode(menu15->Tag));
}

void TForm1::BHilfeClick(QObject* Sender) {
    menu18Click(Sender);
}

void TForm1::BSortClick(QObject*) {
    if (!Jobs->sort()) {
        StatusBar1->showMessage(tr("Die Zeilen werden schon sortiert."), noticeMs);
        return;
    }
    ShowJobStatus(StatusTexts::SortProgressText(0));
}

void TForm1::SortFinished(bool applied, qint64 lines) {
    if (applied) {
        const auto n = static_cast<quint64>(lines);
        ShowJobStatus(StatusTexts::SortedLinesText(n, dotted(n)), true);
        return;
    }
    ShowJobStatus({});
    // The text changed while the sort ran: the pane keeps the newer text.
    StatusBar1->showMessage(tr("Der Text wurde während des Sortierens geändert; er bleibt "
                               "unsortiert. Bitte erneut sortieren."),
                            noticeMs);
}

void TForm1::Sortieren1Click(QObject* Sender) {
    BSortClick(Sender);
}

void TForm1::ShowJobStatus(const QString& text, bool notice) {
    if (!jobStatus_) {
        jobStatus_ = new QLabel(StatusBar1);
        jobStatus_->setObjectName(QStringLiteral("JobStatus"));
        StatusBar1->addPermanentWidget(jobStatus_);
    }
    jobStatus_->setText(text);
    jobStatus_->setVisible(!text.isEmpty());
    if (notice)
        QTimer::singleShot(noticeMs, jobStatus_, [this, text] {
            if (jobStatus_->text() == text)
                ShowJobStatus({});
        });
}
