/*
 * Sets the default locale, then loads Qt's translation, with a named child of the application
 * marking it as loaded.
 */
#include "platform/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtRussianTexts()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // Comes before the load, so it stays even when that fails.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Kept by the application, so it lasts as long as the texts are shown.
    if (app->findChild<QTranslator *>(QStringLiteral("qtbase_ru"), Qt::FindDirectChildrenOnly))
        return true;
    auto *catalogue = new QTranslator(app);
    catalogue->setObjectName(QStringLiteral("qtbase_ru"));
    if (!catalogue->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Also removes the named child, so a later call tries again.
        delete catalogue;
        return false;
    }
    return QCoreApplication::installTranslator(catalogue);
}
