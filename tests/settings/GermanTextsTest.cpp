// SPDX-License-Identifier: GPL-3.0-or-later
// The German texts: each keeps what the program fills in and the access key of its menu
// command, and the translator answers its own texts only.

#include "GermanTexts.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace listavo;

namespace {

QStringList Placeholders(const QString& text) {
    QStringList found;
    for (const auto& m : QRegularExpression("%[0-9]").globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

} // namespace

TEST(GermanTexts, KeepPlaceholdersAndAccessKeys) {
    QSet<QString> seen;
    for (const GermanText& t : GermanTexts()) {
        const QString english = QString::fromUtf8(t.english);
        const QString german = QString::fromUtf8(t.german);
        const QString key = QString::fromLatin1(t.context) + "/" + english;
        EXPECT_FALSE(seen.contains(key)) << "twice: " << key.toStdString();
        seen.insert(key);
        // A lost "%1" would drop a path or a number from the sentence.
        EXPECT_EQ(Placeholders(german), Placeholders(english)) << t.english;
        EXPECT_EQ(german.count('&'), english.count('&')) << t.english;
    }
}

TEST(GermanTexts, TranslatorAnswersItsOwnTextsOnly) {
    GermanTranslator german;
    EXPECT_FALSE(german.isEmpty()) << "an empty translator would not be announced to the windows";
    EXPECT_EQ(german.translate("Namespace", "Trash"), QString("Papierkorb"));
    EXPECT_EQ(german.translate("PropertiesDialog", "Close"), QString::fromUtf8("Schließen"));
    // Left to other translators and the English original.
    EXPECT_TRUE(german.translate("Namespace", "Trash can").isNull());
    EXPECT_TRUE(german.translate("QPlatformTheme", "Close").isNull());
    EXPECT_TRUE(german.translate("Namespace", "Trash", "a disambiguation").isNull());
}
