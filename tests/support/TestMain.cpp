// Every test program runs with a temporary profile folder, so settings and caches never touch
// the developer's own. The windowless folders' programs run under a QCoreApplication; the
// others in an offscreen QApplication, with the request layer wired to the window and the
// session as the app's launch wires it.
#include "support/TestSupport.h"

#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef LUMAPOST_TEST_CORE_APPLICATION
#include <QCoreApplication>
#else
#include "platform/PhoneStyle.h"
#include "platform/PlainTextLabels.h"
#include "platform/PopupPlacement.h"

#include <QApplication>
#endif
#ifdef LUMAPOST_TEST_REQUEST_LAYER
#include "session/BaseUserRequestSession.h"
#include "uicore/WindowRequestPresenter.h"
#endif

int main(int argc, char** argv)
{
#ifdef LUMAPOST_TEST_CORE_APPLICATION
    QCoreApplication app(argc, argv);
#else
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the web engine needs it first
    QApplication app(argc, argv);
    // As the program's own start installs them.
    PhoneStyle::install();
    PlainTextLabels::install();
    PopupPlacement::install();
#endif
#ifdef LUMAPOST_TEST_REQUEST_LAYER
    WindowRequestPresenter::install();
    BaseUserRequestSession::install();
#endif
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    UserDefaults::standardUserDefaults().reload();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Default sanitizer options of every test program (kept in this file so the linker always
// takes them with main). Leak checking is off: Qt's font and platform libraries keep caches
// for the life of the process that would be reported as leaks.
extern "C" {
const char* __asan_default_options();
const char* __ubsan_default_options();

__attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "detect_leaks=0:abort_on_error=1";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
}
