/*
 * Loads Qt's Chinese catalogue from Qt's own translations folder and installs it on the
 * application, returning the translator or nullptr.
 */
#include "platform/ToolkitTranslations.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* ToolkitTranslations::install()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt" names the catalogue that pulls in the translations of each Qt module.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"),
                          QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        LPLOG(lcPlatform) << "Qt's Chinese translations are not in " << folder
                          << "; its own texts stay in English";
        // The translator already has the application as its parent, so a failed one would
        // otherwise stay until the application ends.
        delete translator;
        return nullptr;
    }
    return translator;
}
