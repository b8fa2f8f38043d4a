#include "terminal/binding/CameraCheck.h"

#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "terminal/TerminalLog.h"
#include "terminal/binding/TerminalScannerScreen.h"
#include "uicore/AlertPresenter.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace
{
std::optional<bool> g_deniedForTesting;
}

bool CameraCheck::isDenied()
{
    if (g_deniedForTesting) {
        return *g_deniedForTesting;
    }
    // The platform's refusal: video devices exist and none of them may be opened.
    const QFileInfoList devices =
        QDir(QStringLiteral("/dev")).entryInfoList({QStringLiteral("video*")}, QDir::System);
    if (devices.isEmpty()) {
        return false; // nothing to refuse: the scanner reads picture files then
    }
    for (const QFileInfo& device : devices) {
        if (::access(QFile::encodeName(device.absoluteFilePath()).constData(), R_OK | W_OK) == 0) {
            return false;
        }
    }
    return true;
}

bool CameraCheck::passes()
{
    if (!isDenied()) {
        return true;
    }
    AlertPresenter::shareInstance().showTitle(
        QStringLiteral("提示"),
        QStringLiteral(
            "此应用无法使用你的相机，请在iPhone的“设置 -> 隐私 -> 相机”选项中开启相机功能!"),
        QStringLiteral("去设置"), QStringLiteral("取消"), false, [](AlertView*, int buttonIndex) {
            if (buttonIndex == 0) {
                // No per-program settings page on this platform: the way to it is logged.
                LPLOG(lcTerminal) << "camera refused: allow this user to open /dev/video*";
            }
        });
    return false;
}

void CameraCheck::openScanner(ViewController* from)
{
    NavigationController* nav = from ? from->navigationController() : nullptr;
    if (nav && passes()) {
        nav->pushViewController(new TerminalScannerScreen, true);
    }
}

void CameraCheck::setDeniedForTesting(std::optional<bool> denied)
{
    g_deniedForTesting = denied;
}
