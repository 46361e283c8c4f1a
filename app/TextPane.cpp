// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextPane.h"

#include "PaneAccessible.h"
#include "PaneDocument.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>

namespace {

// Qt paints in 16-bit-safe coordinates; an indent beyond that shows nothing anyway.
constexpr long long maxMarginPixels = 32767;

int pointsToPixels(long long points, int dpi) {
    return static_cast<int>(std::clamp(points * dpi / 72, 0LL, maxMarginPixels));
}

} // namespace

TextPane::TextPane(QWidget* parent) : QsciScintilla(parent) {
    // From the start the pane holds a document of the kind that listings bring, so that it
    // behaves the same before the first listing and after it.
    PaneDocument empty(*this);
    adoptDocument(empty.release());
    setUtf8(true);
    setEolMode(EolUnix);
    setWrapMode(WrapNone);
    // QScintilla shows annotations by default; the pane has none, and with them shown
    // Scintilla works out every line's height each time the pane takes a document.
    SendScintilla(SCI_ANNOTATIONSETVISIBLE, static_cast<unsigned long>(ANNOTATION_HIDDEN));
    setMargins(0);
    setIndentationsUseTabs(true);
    setTabIndents(false);
    setBackspaceUnindents(false);
    setAutoIndent(false);
    // The horizontal scroll bar follows the widest line that was shown.
    setScrollWidth(1);
    setScrollWidthTracking(true);
    SendScintilla(SCI_SETHSCROLLBAR, 1);
    SendScintilla(SCI_SETVSCROLLBAR, 1);
    // The old fixed system font had an 8-pixel character cell at 96 dpi, as the system's
    // fixed-pitch font has at 10 points.
    setPaneFont(QFont(QStringLiteral("Fixedsys"), 10));
    setFirstLineIndent(0);
    watchChanges();
}

void TextPane::watchChanges() {
    // QScintilla answers every insertion and deletion Scintilla reports, and, once an
    // accessibility interface of its own exists, every caret move and repaint, by counting
    // the characters from the start of the text: seconds for each key near the end of
    // millions of lines. So Scintilla reports only that a change begins (which QScintilla
    // leaves alone) and the pane has an accessibility interface of its own (installed after
    // QScintilla's, so it is asked first).
    QAccessible::installFactory(PaneAccessible::Factory);
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(ReportedChanges));
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char* text, int length) {
                if ((type & ReportedChanges) == 0)
                    return;
                if (QAccessible::isActive()) {
                    const int offset = PaneAccessible::OffsetOf(*this, position);
                    if (type & SC_MOD_BEFOREINSERT) {
                        QAccessibleTextInsertEvent event(this, offset,
                                                         QString::fromUtf8(text, length));
                        QAccessible::updateAccessibility(&event);
                    } else {
                        QAccessibleTextRemoveEvent event(this, offset,
                                                         this->text(position, position + length));
                        QAccessible::updateAccessibility(&event);
                    }
                }
                Q_EMIT textChanged();
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if ((updated & SC_UPDATE_SELECTION) && QAccessible::isActive()) {
            QAccessibleTextCursorEvent event(
                this, PaneAccessible::OffsetOf(*this, SendScintilla(SCI_GETCURRENTPOS)));
            QAccessible::updateAccessibility(&event);
        }
    });
}

template <typename F> void TextPane::programWrite(F&& change) {
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    change();
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
}

void TextPane::adoptDocument(void* document) {
    if (!document)
        return;
    // The code page, the line end mode and the tab settings belong to the document: the new
    // one takes the pane's.
    const long tabWidth = SendScintilla(SCI_GETTABWIDTH);
    SendScintilla(SCI_SETDOCPOINTER, uintptr_t{0}, document);
    SendScintilla(SCI_RELEASEDOCUMENT, uintptr_t{0}, document);
    setUtf8(true);
    setEolMode(EolUnix);
    setIndentationsUseTabs(true);
    setTabIndents(false);
    setBackspaceUnindents(false);
    SendScintilla(SCI_SETTABWIDTH, static_cast<unsigned long>(tabWidth));
    // A loaded document keeps no undo history; the user's edits from here on are undoable.
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

bool TextPane::takeDocument(PaneDocument& document) {
    void* loaded = document.release();
    if (!loaded)
        return false;
    adoptDocument(loaded);
    // Exchanging the document reports no change of the text: the pane reports it itself.
    Q_EMIT textChanged();
    Q_EMIT linesChanged();
    return true;
}

bool TextPane::replaceText(std::string_view text) {
    // Always a new document: a text held by a worker stays as it is.
    PaneDocument document(*this, text.size(), true);
    document.write(text);
    return takeDocument(document);
}

void TextPane::clearText() {
    replaceText({});
}

void TextPane::setLines(const std::vector<std::string>& lines) {
    size_t total = 1;
    for (const auto& l : lines)
        total += l.size() + 1;
    std::string all;
    all.reserve(total);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            all += '\n';
        all += lines[i];
    }
    replaceText(all);
}

void TextPane::insertFirstLine(std::string_view line) {
    std::string text(line);
    if (length() > 0)
        text += '\n';
    if (held()) {
        replaceText(text + std::string(holdText()->text()));
        return;
    }
    programWrite([&] { SendScintilla(SCI_INSERTTEXT, uintptr_t{0}, text.c_str()); });
}

void TextPane::appendLine(std::string_view line) {
    std::string text;
    const long len = SendScintilla(SCI_GETTEXTLENGTH);
    if (len > 0 && SendScintilla(SCI_GETCHARAT, len - 1) != '\n')
        text += '\n';
    text += line;
    if (held()) {
        replaceText(std::string(holdText()->text()) + text);
        return;
    }
    programWrite([&] { SendScintilla(SCI_APPENDTEXT, uintptr_t{text.size()}, text.c_str()); });
}

void* TextPane::currentDocument() const {
    return reinterpret_cast<void*>(SendScintilla(SCI_GETDOCPOINTER));
}

std::shared_ptr<PaneTextHold> TextPane::holdText() {
    return std::shared_ptr<PaneTextHold>(new PaneTextHold(*this));
}

bool TextPane::held() const {
    return holds_.count(currentDocument()) > 0;
}

void TextPane::endHold(void* document) {
    const auto it = holds_.find(document);
    if (it != holds_.end() && --it->second == 0) {
        holds_.erase(it);
        if (document == currentDocument())
            SendScintilla(SCI_SETREADONLY, 0UL);
    }
    SendScintilla(SCI_RELEASEDOCUMENT, uintptr_t{0}, document);
}

PaneTextHold::PaneTextHold(TextPane& pane) : pane_(&pane), document_(pane.currentDocument()) {
    pane.SendScintilla(QsciScintillaBase::SCI_ADDREFDOCUMENT, uintptr_t{0}, document_);
    if (pane.holds_[document_]++ == 0)
        pane.SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1UL);
    // Scintilla closes its gap and hands out its buffer, which stays where it is as long as
    // the document does not change: and while it is held, nothing changes it.
    text_ = pane.wholeText();
}

std::string_view TextPane::wholeText() const {
    const long length = SendScintilla(SCI_GETTEXTLENGTH);
    if (length <= 0)
        return {};
    // The text in one piece: Scintilla moves its gap to whichever end of the text is nearer
    // (after a listing it is at the end already), so at most half the text moves, on the
    // window's thread, and the buffer never grows for it.
    const long gap = SendScintilla(SCI_GETGAPPOSITION);
    const long data = gap > length / 2 && gap < length
                          ? SendScintilla(SCI_GETCHARACTERPOINTER)
                          : SendScintilla(SCI_GETRANGEPOINTER, 0UL, length);
    return {reinterpret_cast<const char*>(data), static_cast<size_t>(length)};
}

PaneTextHold::~PaneTextHold() {
    if (pane_)
        pane_->endHold(document_);
    else if (QsciScintillaBase* any = QsciScintillaBase::pool())
        any->SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, uintptr_t{0}, document_);
}

bool PaneTextHold::current() const {
    return pane_ && pane_->currentDocument() == document_;
}

QString TextPane::line(int i) const {
    if (i < 0 || i >= lines())
        return {};
    const long start = SendScintilla(SCI_POSITIONFROMLINE, i);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, i);
    return text(static_cast<int>(start), static_cast<int>(end));
}

int TextPane::lineCount() const {
    const int n = lines();
    const long last = SendScintilla(SCI_POSITIONFROMLINE, n - 1);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, n - 1);
    return last == end ? n - 1 : n;
}

QFont TextPane::ResolveFont(const QFont& requested) {
    const QString family = requested.family();
    QFont f = requested;
    if (family.compare(QStringLiteral("Fixedsys"), Qt::CaseInsensitive) == 0) {
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setFamilies({fixed.family(), QStringLiteral("monospace")});
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
    } else if (family.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
        f.setFamilies({QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
        f.setStyleHint(QFont::SansSerif);
    }
    return f;
}

void TextPane::setFontName(const QString& name) {
    QFont f = font_;
    f.setFamilies({name});
    setPaneFont(f);
}

void TextPane::setPaneFont(const QFont& font) {
    font_ = ResolveFont(font);
    setFont(font_);
}

void TextPane::setFirstLineIndent(int points) {
    indentPoints_ = points;
    SendScintilla(SCI_SETMARGINLEFT, 0, static_cast<long>(pointsToPixels(points, logicalDpiX())));
}

int TextPane::leftMarginPixels() const {
    return static_cast<int>(SendScintilla(SCI_GETMARGINLEFT));
}

void TextPane::copyAll() {
    selectAll(true);
    copy();
}

bool TextPane::printTo(PanePrinter& printer) {
    printer.setIndentPoints(indentPoints_);
    return printer.printRange(this) != 0;
}

void PanePrinter::formatPage(QPainter&, bool, QRect& area, int) {
    // Scintilla lays the page out in the printer's pixels. The indent leaves at least half
    // the width for text: a page without room for text would never finish the job.
    const int indent = std::min(pointsToPixels(indentPoints_, resolution()), area.width() / 2);
    area.setLeft(area.left() + indent);
}
