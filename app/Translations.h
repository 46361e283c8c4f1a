// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The interface language. Every text the user sees is written in German in the code
// (tr(), QT_TR_NOOP) and translated by the program's catalogue for the language
// (translations/listavo_<code>.ts, built into the program as .qm files), with Qt's and
// QScintilla's own texts beside it. Installing them makes Qt send every window a
// QEvent::LanguageChange, on which it sets its texts anew.
//
// German is the source language, and the window is built with the source texts. The German
// catalogue holds what a switch to German sets, which for some hints differs from the texts
// the window is built with (lowered, worded otherwise): the window's texts after a switch
// back are those of its first design.

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QTranslator;

namespace listavo {

// The interface language, kept in menu15's Tag.
enum LanguageTag { GermanTag = 0, EnglishTag = 1, FrenchTag = 2 };

// "de", "en", "fr".
QString LanguageCode(int tag);
std::optional<LanguageTag> LanguageFromCode(const QString& code);
// The languages offered, in the order the options list them, each named in itself.
struct OfferedLanguage {
    LanguageTag tag;
    const char* name; // "Deutsch", "English", "Français" (UTF-8)
};
const std::vector<OfferedLanguage>& OfferedLanguages();

// The translators one language installs in the application; the window owns one set.
class Translations {
public:
    Translations();
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // German as the window is built: no catalogue, Qt's German texts.
    void UseSourceGerman();
    // `tag`'s catalogue and Qt's texts for it, in place of those installed before. The
    // windows' LanguageChange events are delivered before this returns.
    void Use(LanguageTag tag);

    // Whether the program's catalogue for `tag` is built into the program.
    static bool HasCatalogue(LanguageTag tag);

private:
    void install(std::vector<std::unique_ptr<QTranslator>> next);
    std::vector<std::unique_ptr<QTranslator>> installed_;
};

} // namespace listavo
