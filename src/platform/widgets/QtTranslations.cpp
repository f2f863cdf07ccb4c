/*
 * Loads Qt's base translations for a locale and chooses that locale: Russian when the language
 * file exists, the system's locale otherwise.
 */
#include "QtTranslations.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool installQtTranslations(const QLocale &locale)
{
    // The translator lives as long as the application that uses it.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that loaded nothing is freed at once rather than kept as an unused child of
        // the application until exit.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QLocale programTextsLocale()
{
    if (QFileInfo::exists(languageFile()))
        return QLocale(QLocale::Russian, QLocale::Russia);
    return QLocale::system();
}

} // namespace platform
