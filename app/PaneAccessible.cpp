// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneAccessible.h"

#include "TextPane.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

long send(const TextPane& pane, unsigned int message, unsigned long w = 0, long l = 0) {
    return pane.SendScintilla(message, w, l);
}

// Scintilla keeps the index of each line's first UTF-16 code unit once asked for it, per
// document: a document the pane took since has none yet.
void ensureIndex(const TextPane& pane) {
    // Scintilla counts the requests for an index, so it is asked for only where the document has
    // none.
    if ((send(pane, Sci::SCI_GETLINECHARACTERINDEX) & Sci::SC_LINECHARACTERINDEX_UTF16) == 0)
        send(pane, Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
}

// textAtOffset() deals with the line, paragraph and no-boundary types before it gets here. What is
// left for the default is the single character, taken as a grapheme so that a surrogate pair or a
// letter with combining accents stays in one piece.
QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType type) {
    switch (type) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

} // namespace

PaneAccessible::PaneAccessible(TextPane* pane)
    : QAccessibleWidget(pane, QAccessible::EditableText) {}

QAccessibleInterface* PaneAccessible::Factory(const QString& className, QObject* object) {
    // Qt tries a factory with the names of an object's base classes too, so both the name and the
    // object itself are checked. Null lets Qt go on looking.
    if (className == QLatin1String("TextPane"))
        if (auto* pane = qobject_cast<TextPane*>(object))
            return new PaneAccessible(pane);
    return nullptr;
}

TextPane& PaneAccessible::pane() const {
    // The constructor accepts nothing but a TextPane, which is what makes this unchecked cast
    // hold.
    return *static_cast<TextPane*>(widget());
}

int PaneAccessible::OffsetOf(const TextPane& pane, long position) {
    ensureIndex(pane);
    position = std::clamp(position, 0L, send(pane, Sci::SCI_GETLENGTH));
    const long line = send(pane, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long start = send(pane, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return static_cast<int>(
        send(pane, Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
             Sci::SC_LINECHARACTERINDEX_UTF16) +
        send(pane, Sci::SCI_COUNTCODEUNITS, static_cast<unsigned long>(start), position));
}

long PaneAccessible::PositionOf(const TextPane& pane, int offset) {
    ensureIndex(pane);
    const long length = send(pane, Sci::SCI_GETLENGTH);
    if (offset <= 0)
        return 0;
    const long line = send(pane, Sci::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(offset),
                           Sci::SC_LINECHARACTERINDEX_UTF16);
    const long first = send(pane, Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                            Sci::SC_LINECHARACTERINDEX_UTF16);
    const long start = send(pane, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long position = send(pane, Sci::SCI_POSITIONRELATIVECODEUNITS,
                               static_cast<unsigned long>(start), offset - first);
    // Scintilla answers 0 for an offset beyond the text.
    return position == 0 && offset > first ? length : position;
}

void* PaneAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The text interface is the second base class, so its address differs from that of the object.
    // The cast must come before the pointer turns into void*, or the caller would use the wrong
    // part of the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State PaneAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.selectableText = true;
    s.readOnly = pane().isReadOnly();
    s.editable = !s.readOnly;
    return s;
}

void PaneAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex < 0 || selectionIndex >= selectionCount())
        return;
    const auto i = static_cast<unsigned long>(selectionIndex);
    *startOffset = OffsetOf(pane(), send(pane(), Sci::SCI_GETSELECTIONNSTART, i));
    *endOffset = OffsetOf(pane(), send(pane(), Sci::SCI_GETSELECTIONNEND, i));
}

// Scintilla always has at least one selection, if only the empty one at the caret. The test for
// emptiness comes first so that a bare caret is reported as no selection.
int PaneAccessible::selectionCount() const {
    if (send(pane(), Sci::SCI_GETSELECTIONEMPTY))
        return 0;
    return static_cast<int>(send(pane(), Sci::SCI_GETSELECTIONS));
}

// The end offset becomes the caret and the start offset the anchor. While nothing is selected the
// new range replaces the caret's empty selection; adding to it would leave that one behind as an
// extra selection.
void PaneAccessible::addSelection(int startOffset, int endOffset) {
    const auto caret = static_cast<unsigned long>(PositionOf(pane(), endOffset));
    const long anchor = PositionOf(pane(), startOffset);
    send(pane(), selectionCount() == 0 ? Sci::SCI_SETSELECTION : Sci::SCI_ADDSELECTION, caret,
         anchor);
}

void PaneAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex < 0 || selectionIndex >= selectionCount())
        return;
    // Scintilla does not drop its last selection, so a single one is collapsed to the caret
    // instead.
    if (send(pane(), Sci::SCI_GETSELECTIONS) > 1)
        send(pane(), Sci::SCI_DROPSELECTIONN, static_cast<unsigned long>(selectionIndex));
    else
        send(pane(), Sci::SCI_SETEMPTYSELECTION,
             static_cast<unsigned long>(send(pane(), Sci::SCI_GETCURRENTPOS)));
}

void PaneAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex < 0)
        return;
    if (selectionIndex == 0 && send(pane(), Sci::SCI_GETSELECTIONS) <= 1) {
        addSelection(startOffset, endOffset);
        return;
    }
    const auto i = static_cast<unsigned long>(selectionIndex);
    send(pane(), Sci::SCI_SETSELECTIONNSTART, i, PositionOf(pane(), startOffset));
    send(pane(), Sci::SCI_SETSELECTIONNEND, i, PositionOf(pane(), endOffset));
}

int PaneAccessible::cursorPosition() const {
    return OffsetOf(pane(), send(pane(), Sci::SCI_GETCURRENTPOS));
}

// Moving the caret this way also clears the selection and scrolls the caret into view.
void PaneAccessible::setCursorPosition(int position) {
    send(pane(), Sci::SCI_GOTOPOS, static_cast<unsigned long>(PositionOf(pane(), position)));
}

QString PaneAccessible::text(int startOffset, int endOffset) const {
    if (endOffset <= startOffset)
        return {};
    return pane().text(static_cast<int>(PositionOf(pane(), startOffset)),
                       static_cast<int>(PositionOf(pane(), endOffset)));
}

// Only the line around the offset is fetched, and the boundary is looked for in that string, so a
// long text costs no more than a short one. Offsets within the line become offsets in the text by
// adding `first`. The returned range excludes its end.
QString PaneAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
    const int count = characterCount();
    if (boundaryType == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = count;
        return text(0, count);
    }
    offset = std::clamp(offset, 0, count);
    const long line = send(pane(), Sci::SCI_LINEFROMPOSITION,
                           static_cast<unsigned long>(PositionOf(pane(), offset)));
    const long start = send(pane(), Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The line's text runs up to the next line's start and so includes its line end. An answer
    // below `start` means there is no such line, and the text's length takes its place.
    const long next = send(pane(), Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
    const QString lineText =
        pane().text(static_cast<int>(start),
                    static_cast<int>(next < start ? send(pane(), Sci::SCI_GETLENGTH) : next));
    const int first = OffsetOf(pane(), start);
    if (boundaryType == QAccessible::LineBoundary ||
        boundaryType == QAccessible::ParagraphBoundary) {
        *startOffset = first;
        *endOffset = first + static_cast<int>(lineText.size());
        return lineText;
    }
    const int local = offset - first;
    // At the very end of the text no character follows: the answer is an empty piece at the offset
    // itself.
    if (local >= lineText.size()) {
        *startOffset = *endOffset = offset;
        return {};
    }
    QTextBoundaryFinder finder(finderType(boundaryType), lineText);
    finder.setPosition(local);
    // An offset on a boundary begins its own piece; otherwise the piece begins at the boundary
    // before. For the line "one two\n" starting at offset 10, offset 15 has local = 5: the
    // boundaries are 4 and 7, so the result is "two" from 14 to 17.
    const int from = finder.isAtBoundary() ? local : static_cast<int>(finder.toPreviousBoundary());
    // The search backwards may have moved the finder, so it is set again before looking forwards.
    finder.setPosition(local);
    const auto to = finder.toNextBoundary();
    const int end = to < 0 ? static_cast<int>(lineText.size()) : static_cast<int>(to);
    *startOffset = first + std::max(from, 0);
    *endOffset = first + end;
    return lineText.mid(std::max(from, 0), end - std::max(from, 0));
}

// Finds the piece at the offset, then the piece that holds the code unit just before it. Spaces
// are pieces too: with "one two\n" at offset 10, word by word from offset 15, the piece starts at
// 14 and the answer is the space from 13 to 14. Nothing comes before a piece that starts at 0.
QString PaneAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    textAtOffset(offset, boundaryType, &start, &end);
    if (start <= 0 || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = 0;
        return {};
    }
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

// A piece's end is exclusive and so is the first offset of the following piece, which the second
// lookup returns. When the piece reaches the end of the text, the answer is empty and both offsets
// are the character count.
QString PaneAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    textAtOffset(offset, boundaryType, &start, &end);
    const int count = characterCount();
    if (end >= count || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = count;
        return {};
    }
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

int PaneAccessible::characterCount() const {
    return OffsetOf(pane(), send(pane(), Sci::SCI_GETLENGTH));
}

QRect PaneAccessible::characterRect(int offset) const {
    const long position = PositionOf(pane(), offset);
    const auto at = static_cast<long>(position);
    const long x = send(pane(), Sci::SCI_POINTXFROMPOSITION, 0, at);
    const long y = send(pane(), Sci::SCI_POINTYFROMPOSITION, 0, at);
    const long after = send(pane(), Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
    // The position after a line end is at the left of the next line, so this difference can be
    // zero or negative: from x = 200 to x = 40 it is -160. The rectangle is then made one pixel
    // wide.
    const long width = send(pane(), Sci::SCI_POINTXFROMPOSITION, 0, after) - x;
    const long line = send(pane(), Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long height = send(pane(), Sci::SCI_TEXTHEIGHT, static_cast<unsigned long>(line));
    const QPoint topLeft =
        pane().viewport()->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y)));
    return {topLeft, QSize(static_cast<int>(std::max(width, 1L)), static_cast<int>(height))};
}

// Gives -1 when no character is close to the point. A negative x would turn into a huge number in
// the unsigned argument, so 0 is passed in its place and the result is rejected below.
int PaneAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = pane().viewport()->mapFromGlobal(point);
    const long position = send(pane(), Sci::SCI_POSITIONFROMPOINTCLOSE,
                               static_cast<unsigned long>(std::max(local.x(), 0)), local.y());
    return position < 0 || local.x() < 0 ? -1 : OffsetOf(pane(), position);
}

void PaneAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // Scintilla takes the less important end first: when the range does not fit in the view, its
    // start is the part kept visible.
    send(pane(), Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(PositionOf(pane(), endIndex)),
         PositionOf(pane(), startIndex));
}

QString PaneAccessible::attributes(int, int* startOffset, int* endOffset) const {
    // One style for the whole text: no attributes anywhere.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
