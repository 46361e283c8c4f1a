// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The German of every text the program shows beyond the main window's own captions (those
// switch through the language table): the folder tree and its namespace (names of virtual
// folders, menu commands, the new folder's name, messages), the properties, options and
// confirmation dialogs. Those texts are written in English and pass through Qt's translation;
// while the interface is German the main window installs the translator below, and every
// window takes the new language at once (Qt tells them with a language-change event).

#include <QTranslator>

#include <span>

namespace listavo {

struct GermanText {
    const char* context; // the translation context: a class name, or "Namespace"
    const char* english; // the text as the program writes it
    const char* german;  // UTF-8
};

std::span<const GermanText> GermanTexts();

// Answers the texts of the table in German and nothing else, so other translators (Qt's
// own) and the English originals serve the rest.
class GermanTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace listavo
