// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class QObject;
class QString;
class TextPane;

// The text pane as assistive technology sees it: an editable, multi-line text whose
// offsets are UTF-16 code units, as in a QString.
//
// QScintilla's own interface counts the characters from the start of the text up to the
// caret for every change, every caret move and every repaint, even when no assistive
// technology listens: near the end of a text of millions of lines each key then took
// seconds. This one maps offsets to positions through Scintilla's index of the lines'
// first code units, which Scintilla keeps up to date as the text changes; the index is
// made for a document the first time assistive technology asks about the text (one pass
// over it), never while nobody does.
//
// Window's thread only, like the pane.
class PaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PaneAccessible(TextPane* pane);

    // The factory for QAccessible::installFactory: this interface for a TextPane.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

    // A document position as an offset, and back (both within the text).
    static int OffsetOf(const TextPane& pane, long position);
    static long PositionOf(const TextPane& pane, int offset);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    using QAccessibleWidget::text;
    QString text(int startOffset, int endOffset) const override;
    // Boundaries are looked for within the offset's line: a line is a paragraph here.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    TextPane& pane() const;
};
