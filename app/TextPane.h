// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// QScintilla's headers use Qt's "signals" and "slots" keywords, which this project
// switches off; they are defined for these headers only.
#pragma push_macro("signals")
#pragma push_macro("slots")
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>
#pragma pop_macro("slots")
#pragma pop_macro("signals")

#include <QFont>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

// A printer for the text pane: each page's text starts the pane's first-line indent to the
// right of the printable area's left edge.
class PanePrinter : public QsciPrinter {
public:
    explicit PanePrinter(PrinterMode mode = HighResolution) : QsciPrinter(mode) {}

    void setIndentPoints(int points) { indentPoints_ = points; }
    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override;

private:
    int indentPoints_ = 0;
};

// The text pane: plain UTF-8 text used as a list of lines, over Scintilla. No word wrap,
// both scroll bars, the Tab key types a tab. Whatever the program writes into the pane
// (listings, headers) is not undoable; the user's own edits are.
class TextPane : public QsciScintilla {
    Q_OBJECT
public:
    explicit TextPane(QWidget* parent = nullptr);

    // Empties the pane.
    void clearText();
    // Replaces the whole text by these lines in one step (a listing may have millions).
    void setLines(const std::vector<std::string>& lines);
    // Puts a line above the first line.
    void insertFirstLine(std::string_view line);
    // Puts a line below the last line.
    void appendLine(std::string_view line);

    // Line i (from 0) without its line end.
    QString line(int i) const;
    // The number of lines; a line end at the very end opens no further line, and an empty
    // pane has none.
    int lineCount() const;
    // The whole text, lines joined by "\n".
    QString allText() const { return text(); }

    // The font by name alone: size and style stay. "Fixedsys" (any letter case) is the
    // system's fixed-pitch font, "MS Sans Serif" the system's general font.
    void setFontName(const QString& name);
    // The whole font, with the same name mapping.
    void setPaneFont(const QFont& font);
    QFont paneFont() const { return font_; }

    // The first-line indent in points; every line is a paragraph of its own, so it indents
    // every line (the left text margin) on screen and on paper.
    void setFirstLineIndent(int points);
    int firstLineIndent() const { return indentPoints_; }
    // The indent in screen pixels as applied.
    int leftMarginPixels() const;

    // Selects the whole text and copies it to the clipboard.
    void copyAll();

    // Prints the whole text with the first-line indent as the left margin on paper.
    // False when printing failed.
    bool printTo(PanePrinter& printer);

    // The font that a requested font stands for on this system (see setFontName).
    static QFont ResolveFont(const QFont& requested);

private:
    // Runs a change that the user cannot undo.
    template <typename F> void programWrite(F&& change);

    QFont font_;
    int indentPoints_ = 0;
};
