// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues: every text of every shipped language is translated, keeps the source's
// placeholders, and is built into the program; and no text reaches the screen untranslated
// (a text the code sets without tr(), or one the catalogue lacks, shows in German).

#include "Translations.h"
#include "HelpWindow.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TForm3.h"
#include "TForm4.h"
#include "UnreadFoldersDialog.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QtTest>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Holds the translation files against the running program from two sides. ReadCatalogue turns a
// .ts file into a list of these records; one test checks each record against its own source text
// and the length of the list against the German one. The other test turns the translations into
// patterns and matches them against the texts that ShownTexts gathers from real windows, after
// LanguageNeutral has let numbers and names pass.
struct Message {
    QString context, source, comment, translation;
    bool finished = false;
};

// The messages of translations/listavo_<code>.ts.
QList<Message> ReadCatalogue(const QString& code, QString* error) {
    QFile file(QStringLiteral(LISTAVO_CATALOGUE_DIR "/listavo_") + code + QStringLiteral(".ts"));
    QList<Message> out;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return out;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starts afresh but keeps the context, which is named once for the messages that
            // follow it. Without the reset, a message with no comment would carry the comment of
            // the one before.
            m = Message{context, {}, {}, {}, false};
        } else if (name == QLatin1String("source")) {
            m.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            m.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // A finished translation has no type attribute; any value there, such as "unfinished",
            // counts as not finished.
            m.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            // The translation completes the record, so source and comment have to come before it
            // in the file. readElementText accepts text only: a child element here becomes an XML
            // error, which is reported below.
            m.translation = xml.readElementText();
            out << m;
        }
    }
    // After a parse error the messages read so far are still returned, so a caller learns of the
    // break only from error.
    if (xml.hasError())
        *error = file.fileName() + QStringLiteral(": ") + xml.errorString();
    return out;
}

// Sorted, because a translation may change the order: "%2 of %1" and "%1: %2" both give %1, %2.
// Repeats are kept, so using %1 twice differs from using it once.
QStringList Placeholders(const QString& text) {
    QStringList found;
    for (const auto& match : QRegularExpression(QStringLiteral("%\\d")).globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

// Texts that are the same in every language: numbers, marks, names.
bool LanguageNeutral(const QString& text) {
    static const QSet<QString> names = {QStringLiteral("Listavo"),
                                        QStringLiteral("Listavo " LISTAVO_VERSION_NUMBER),
                                        QStringLiteral("Deutsch"),
                                        QStringLiteral("English"),
                                        QString::fromUtf8("Français"),
                                        QStringLiteral("???"),
                                        QStringLiteral("https://listavo.example.org")};
    // The whole text must consist of these characters: "*.*" and "100 %" pass, "10 MB" does not.
    static const QRegularExpression marks(QStringLiteral("^[-0-9./*?%() ]*$"));
    return names.contains(text) || marks.match(text).hasMatch();
}

// Qt's own dialogs (the font dialog the window keeps) speak through Qt's catalogues.
bool QtsOwn(QObject* o) {
    // Begins with the object itself, then climbs its parents, so a button deep inside a font
    // dialog is recognised as well as the dialog.
    for (; o; o = o->parent())
        if (qobject_cast<QFontDialog*>(o) || qobject_cast<QFileDialog*>(o))
            return true;
    return false;
}

// Every text the window and its dialogs show: captions, titles, hints; a text of several
// paragraphs as each of them.
QStringList ShownTexts(const QList<QWidget*>& windows) {
    QStringList texts;
    // Texts joined from several messages by blank lines would match no single translation, hence
    // the split into paragraphs.
    auto take = [&](QObject* o, const QStringList& some) {
        if (!QtsOwn(o))
            for (const QString& t : some)
                texts << t.split(QStringLiteral("\n\n"));
    };
    for (QWidget* window : windows) {
        texts << window->windowTitle();
        for (QAction* a : window->findChildren<QAction*>())
            take(a, {a->text(), a->statusTip()});
        for (QMenu* m : window->findChildren<QMenu*>())
            take(m, {m->title()});
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            take(b, {b->text(), b->statusTip()});
        for (QLabel* l : window->findChildren<QLabel*>())
            take(l, {l->text()});
        for (QGroupBox* g : window->findChildren<QGroupBox*>())
            take(g, {g->title()});
    }
    // Many actions and labels have no text or hint. With duplicates gone too, the size of the list
    // is a count of different texts, which the caller relies on.
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cataloguesComplete_data();
    void cataloguesComplete();
    void nothingOnScreenUntranslated_data();
    void nothingOnScreenUntranslated();
};

void TranslationsTest::cataloguesComplete_data() {
    QTest::addColumn<int>("tag");
    // Rows come from the program's own list, so a newly offered language is tested without a
    // change here.
    for (const listavo::OfferedLanguage& l : listavo::OfferedLanguages())
        QTest::newRow(qPrintable(listavo::LanguageCode(l.tag))) << int(l.tag);
}

void TranslationsTest::cataloguesComplete() {
    QFETCH(int, tag);
    const QString code = listavo::LanguageCode(tag);
    QString error;
    const QList<Message> messages = ReadCatalogue(code, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Guards against a file that parses but yields few or no messages, for which the loop below
    // would pass without checking much.
    QVERIFY(messages.size() > 200);
    QString german;
    const QList<Message> source = ReadCatalogue(QStringLiteral("de"), &german);
    QCOMPARE(messages.size(), source.size());
    for (const Message& m : messages) {
        const QString where = m.context + QStringLiteral(" / ") + m.source +
                              (m.comment.isEmpty() ? QString() : QStringLiteral(" / ") + m.comment);
        QVERIFY2(m.finished && !m.translation.isEmpty(),
                 qPrintable(code + QStringLiteral(": not translated: ") + where));
        QVERIFY2(Placeholders(m.translation) == Placeholders(m.source),
                 qPrintable(code + QStringLiteral(": placeholders differ: ") + where));
    }
    // The checks above read the .ts file on disk; only this one asks the program itself.
    QVERIFY2(listavo::Translations::HasCatalogue(listavo::LanguageTag(tag)),
             qPrintable(code + QStringLiteral(" is not built into the program")));
}

// German has no row: it is the language of the source texts, so an untranslated text could not be
// told from a translated one.
void TranslationsTest::nothingOnScreenUntranslated_data() {
    QTest::addColumn<int>("tag");
    QTest::newRow("en") << int(listavo::EnglishTag);
    QTest::newRow("fr") << int(listavo::FrenchTag);
}

void TranslationsTest::nothingOnScreenUntranslated() {
    QFETCH(int, tag);
    QString error;
    const QList<Message> messages = ReadCatalogue(listavo::LanguageCode(tag), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // What the catalogue may put on the screen: its translations, a placeholder standing
    // for any text.
    QList<QRegularExpression> allowed;
    for (const Message& m : messages) {
        // Split first, then escape, then join: escaping the whole text would also change the
        // placeholders and the ".*" put in their place. "%1 files (%2)" becomes the pieces "", "
        // files (" and ")", and so matches "12 files (3 MB)".
        QStringList pieces = m.translation.split(QRegularExpression(QStringLiteral("%\\d")));
        for (QString& piece : pieces)
            piece = QRegularExpression::escape(piece);
        const QString pattern = pieces.join(QStringLiteral(".*"));
        // The anchors demand the whole text, not a part of it. The option lets a placeholder stand
        // for text with line breaks.
        allowed << QRegularExpression(QStringLiteral("^(") + pattern + QStringLiteral(")$"),
                                      QRegularExpression::DotMatchesEverythingOption);
    }

    auto w = std::make_unique<TForm1>();
    w->AboutOnFirstShow = false;
    w->ChooseLanguage(tag);
    // Makes sure the choice took effect before any text is judged by it.
    QCOMPARE(w->menu15->Tag, tag);
    // Every window the user can open, the help's and the list of folders not read included.
    HelpWindow help;
    // This window and the help are built after ChooseLanguage, so the texts they set while being
    // built are already in the chosen language.
    UnreadFoldersDialog unread({{"/gone", ENOENT}}, nullptr, 3);
    const QStringList texts = ShownTexts({w.get(), w->Form2, w->Form3, w->Form4, &help, &unread});
    // Too few texts would mean that the windows were not really searched, and an empty list would
    // pass the loop below.
    QVERIFY2(texts.size() > 80, qPrintable(QString::number(texts.size())));
    QStringList untranslated;
    for (const QString& text : texts) {
        if (LanguageNeutral(text))
            continue;
        const bool known = std::any_of(allowed.begin(), allowed.end(),
                                       [&](const auto& re) { return re.match(text).hasMatch(); });
        if (!known)
            untranslated << text;
    }
    // Checked after the loop, so that one run names all untranslated texts instead of stopping at
    // the first.
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
