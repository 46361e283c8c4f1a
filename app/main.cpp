// Listavo: lists folder contents as plain text.

#include "Icons.h"
#include "TForm1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Listavo"));
    QApplication::setApplicationVersion(QStringLiteral("1.6"));
    QApplication::setWindowIcon(Picture(QStringLiteral("listavo")));
    EnsureIconTheme();

    // The standard buttons and dialogs speak the user's language.
    QTranslator platformTexts;
    if (platformTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&platformTexts);

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
