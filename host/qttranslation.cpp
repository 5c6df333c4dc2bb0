/*
 * The first translation found wins: the locale-named one, then Qt's Russian.
 */
#include "qttranslation.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadQtTranslation(QTranslator &translator)
{
    return translator.load(QStringLiteral("qt_") + QLocale::system().name()) ||
           translator.load(QStringLiteral("qt_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
