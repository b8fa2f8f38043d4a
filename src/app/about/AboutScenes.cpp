#include "app/about/AboutScenes.h"

#include "app/about/About_Lumapost_ViewController.h"
#include "app/about/CGApplySchoolFamilyServiceViewController.h"
#include "app/about/CGOpinionViewController.h"
#include "app/about/PurchaseRecordsVC.h"
#include "app/about/ServicePackageVC.h"
#include "app/about/Setting_AboutViewController.h"
#include "platform/Storyboard.h"

#include <QtCore/qresource.h>

// The resource initialiser must be named outside any namespace.
static void initAboutResources()
{
    Q_INIT_RESOURCE(About);
}

void registerAboutScenes()
{
    initAboutResources();
    // The settings storyboard holds the about screens; the home screen reaches the service
    // application from the main storyboard.
    for (const QString& storyboard : {QStringLiteral("Setting"), QStringLiteral("Main")}) {
        Storyboard::registerScene(storyboard, QStringLiteral("About_Lumapost_ViewController"),
                                  [] { return new About_Lumapost_ViewController; });
        Storyboard::registerScene(storyboard, QStringLiteral("Setting_AboutViewController"),
                                  [] { return new Setting_AboutViewController; });
        Storyboard::registerScene(storyboard, QStringLiteral("CGOpinionViewController"),
                                  [] { return new CGOpinionViewController; });
        Storyboard::registerScene(storyboard,
                                  QStringLiteral("CGApplySchoolFamilyServiceViewController"),
                                  [] { return new CGApplySchoolFamilyServiceViewController; });
    }
    const QString packages = QStringLiteral("ServicePackage");
    Storyboard::registerScene(packages, QStringLiteral("ServicePackageVC"),
                              [] { return new ServicePackageVC; });
    Storyboard::registerScene(packages, QStringLiteral("PurchaseRecordsVC"),
                              [] { return new PurchaseRecordsVC; });
}
