// Every test program runs inside an offscreen QApplication with a temporary profile folder,
// so settings and caches never touch the developer's own.
#include "support/TestSupport.h"

#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    UserDefaults::standardUserDefaults().reload();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
