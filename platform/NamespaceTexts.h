// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the namespace says to a person: the names of its virtual folders, its menu commands,
// the name it gives a new folder, why an item stays out of the trash. The texts are written
// in German, the program's source language, and pass through Qt's translation (context
// "Namespace", catalogues in translations/), so a program shows them in its interface
// language by installing a translator; without one they stay German.
// Parsing names, paths and verbs never pass through here.

#include <QtGlobal>

#include <initializer_list>
#include <string>

namespace listavo {

inline constexpr const char* kNamespaceContext = "Namespace";

// The text in the language in force now (UTF-8).
std::string NamespaceText(const char* source);

// The same with "%1", "%2", ... replaced by `args` in order. The arguments are put in byte
// for byte, so a name that is not valid UTF-8 comes out as it went in.
std::string NamespaceText(const char* source, std::initializer_list<std::string> args);

} // namespace listavo
