/*
 * Registers a factory for each screen of the about section, so that a storyboard name and a scene
 * identifier are enough to make one. Four screens go under both Setting and Main, the two package
 * screens under ServicePackage only. The identifiers must match those the segues use, such as
 * AboutScreen's segue to Setting_AboutViewController.
 */
#include "app/about/AboutScenes.h"

#include "app/about/AboutPageScreen.h"
#include "app/about/AboutScreen.h"
#include "app/about/FeedbackScreen.h"
#include "app/about/PurchaseRecordsScreen.h"
#include "app/about/ServiceApplicationScreen.h"
#include "app/about/ServicePackageScreen.h"
#include "platform/Storyboard.h"

#include <QtCore/qresource.h>

// The resource initialiser must be named outside any namespace.
static void initAboutResources()
{
    // Needed when this code is linked from a static library: the linker may otherwise drop the
    // resource object, and the qrc: pages would not be found. The argument is the resource file's
    // base name.
    Q_INIT_RESOURCE(About);
}

void registerAboutScenes()
{
    initAboutResources();
    // The settings storyboard holds the about screens; the home screen reaches the service
    // application from the main storyboard.
    for (const QString& storyboard : {QStringLiteral("Setting"), QStringLiteral("Main")}) {
        Storyboard::registerScene(storyboard, QStringLiteral("About_Lumapost_ViewController"),
                                  [] { return new AboutScreen; });
        Storyboard::registerScene(storyboard, QStringLiteral("Setting_AboutViewController"),
                                  [] { return new AboutPageScreen; });
        Storyboard::registerScene(storyboard, QStringLiteral("CGOpinionViewController"),
                                  [] { return new FeedbackScreen; });
        Storyboard::registerScene(storyboard,
                                  QStringLiteral("CGApplySchoolFamilyServiceViewController"),
                                  [] { return new ServiceApplicationScreen; });
    }
    const QString packages = QStringLiteral("ServicePackage");
    Storyboard::registerScene(packages, QStringLiteral("ServicePackageVC"),
                              [] { return new ServicePackageScreen; });
    Storyboard::registerScene(packages, QStringLiteral("PurchaseRecordsVC"),
                              [] { return new PurchaseRecordsScreen; });
}
