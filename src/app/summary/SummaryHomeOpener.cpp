/*
 * Watches the navigation stack and, when a teacher's home screen is on top, pushes the summary
 * screen over it. Each stack change leads to a deferred look(), which does nothing unless all its
 * conditions hold.
 */
#include "app/summary/SummaryHomeOpener.h"

#include "app/AppLog.h"
#include "app/home/HomeScreen.h"
#include "app/summary/TeacherSummaryScreen.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

#include <QTimer>

namespace
{
constexpr int kTeacher = 0;
}

SummaryHomeOpener::SummaryHomeOpener(NavigationController* navigation)
    : QObject(navigation), m_navigation(navigation)
{
    connect(navigation, &NavigationController::viewControllersChanged, this, [this] {
        // After the push or pop in progress has settled.
        QTimer::singleShot(0, this, [this] { look(); });
    });
}

void SummaryHomeOpener::look()
{
    if (!m_navigation) {
        return;
    }
    auto* home = qobject_cast<HomeScreen*>(m_navigation->topViewController());
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    // The isNull test is needed because a null user type converts to 0, which equals kTeacher.
    // Comparing with m_openedOver stops the summary from being pushed again when the user goes
    // back to the same home screen.
    if (!home || home == m_openedOver || !identity || identity->user_type().toInt() != kTeacher ||
        identity->user_type().isNull()) {
        return;
    }
    auto* summary = qobject_cast<TeacherSummaryScreen*>(Storyboard::instantiate(
        QStringLiteral("Main"), QStringLiteral("TeacherFamilySchoolCommunicateViewController")));
    if (!summary) {
        return;
    }
    m_openedOver = home;
    LPLOG(lcApp) << "opening the teacher summary home";
    summary->setUserIdentity(identity);
    m_navigation->pushViewController(summary, true);
}
