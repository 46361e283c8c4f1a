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
#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class PaneDocument;
class TextPane;

// A worker's hold on the pane's text as it is now. While any hold on a document lasts, the
// document is read-only, so its buffer neither changes nor moves, and it lives on even when
// the pane takes another document meanwhile (the program's writes do that while the text
// is held) or goes away: so a worker can read text() without a copy and without a lock.
// Made and ended on the window's thread.
class PaneTextHold {
public:
    ~PaneTextHold();
    PaneTextHold(const PaneTextHold&) = delete;
    PaneTextHold& operator=(const PaneTextHold&) = delete;

    std::string_view text() const { return text_; }
    // True while the held text is still the pane's.
    bool current() const;

private:
    friend class TextPane;
    PaneTextHold(TextPane& pane);

    QPointer<TextPane> pane_;
    void* document_ = nullptr;
    std::string_view text_;
};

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

    // How the pane's documents are made: without style bytes (the pane shows plain text in
    // one style, so a listing needs no second byte per character) and with 64-bit
    // positions, so that a text beyond 2 GB does not overrun the line index.
    static constexpr long DocumentOptions =
        SC_DOCUMENTOPTION_STYLES_NONE | SC_DOCUMENTOPTION_TEXT_LARGE;
    // The changes Scintilla reports (SCI_SETMODEVENTMASK): only that one begins. textChanged()
    // comes then, for the user's edits too; the pane emits it itself when it takes a text.
    static constexpr int ReportedChanges = SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE;

    // Empties the pane.
    void clearText();
    // Replaces the whole text by a document filled meanwhile (see PaneDocument), in a step
    // that does not depend on the text's size and that the user cannot undo. False (and the
    // pane unchanged) when the document is incomplete.
    bool takeDocument(PaneDocument& document);
    // Replaces the whole text by these lines in one step (a listing may have millions).
    void setLines(const std::vector<std::string>& lines);
    // Replaces the whole text in one step. False (and the pane unchanged) when there is not
    // enough memory for it.
    bool replaceText(std::string_view text);
    // Holds the text for a worker that reads it (see PaneTextHold). Meanwhile the user
    // cannot change the text; the program's writes above put a new document in its place.
    std::shared_ptr<PaneTextHold> holdText();
    bool held() const;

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
    // The whole text as Scintilla holds it (UTF-8), valid until the text changes.
    std::string_view wholeText() const;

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
    friend class PaneTextHold;
    void watchChanges();
    // Puts a document in place of the current one; the pane holds its only reference.
    void adoptDocument(void* document);
    void* currentDocument() const;
    void endHold(void* document);
    // Runs a change that the user cannot undo.
    template <typename F> void programWrite(F&& change);

    QFont font_;
    int indentPoints_ = 0;
    std::unordered_map<void*, int> holds_; // documents held, and how often
};
