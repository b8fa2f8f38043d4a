#include "app/push/PushRouter.h"

#include "app/AppLog.h"
#include "app/home/HomeScreen.h"
#include "messages/ContactCacheCleaner.h"
#include "platform/Application.h"
#include "platform/LogForm.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PushClient.h"
#include "platform/Storyboard.h"
#include "session/BaseUser.h"
#include "session/HomeworkListsHolder.h"
#include "session/PermissionRequests.h"
#include "session/SubjectCache.h"
#include "session/TeacherSharedSelections.h"
#include "ui/BaseScreen.h"
#include "uicore/AlertPresenter.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <limits>
#include <typeinfo>
#include <utility>

namespace
{

const QString kMsgType = QStringLiteral("msgType");
const QString kSchoolId = QStringLiteral("school_id");
const QString kUidChildGet = QStringLiteral("uid_child_get");
const QString kGetType = QStringLiteral("get_type");
const QString kOriginalId = QStringLiteral("original_id");

std::atomic<int> g_routingDelayMs{PushRouter::kDefaultRoutingDelayMs};

bool isUserType(const std::shared_ptr<UserIdentity>& identity, qint64 type)
{
    const QVariant userType = identity->user_type();
    return userType.isValid() && !userType.isNull() && PushRouter::integerValue(userType) == type;
}

// Whether the message is for the identity now current.
bool fitsIdentity(const std::shared_ptr<UserIdentity>& identity, qint64 getType, qint64 schoolId,
                  qint64 uidChildGet)
{
    if (getType != 0) {
        return isUserType(identity, 1) &&
               PushRouter::integerValue(identity->uid_child()) == uidChildGet;
    }
    return isUserType(identity, 0) && PushRouter::integerValue(identity->school_id()) == schoolId;
}

// The other identity's rights and the teacher's class selections would otherwise stay in
// force until the next full switch: clear both and load the rights of the identity now current.
void forgetPreviousIdentityState()
{
    TeacherSharedSelections& selections = TeacherSharedSelections::shareInstance();
    for (const QString& key : TeacherSharedSelections::propertyKeys()) {
        selections.setNilValueForKey(key);
    }
    PermissionRequests::getPermissionForCurrentIdentity(nullptr, {});
}

} // namespace

void PushRouter::setRoutingDelayMsForTesting(int ms)
{
    g_routingDelayMs = ms < 0 ? kDefaultRoutingDelayMs : ms;
}

int PushRouter::routingDelayMs()
{
    return g_routingDelayMs;
}

QString PushRouter::homePageNotificationName()
{
    return QStringLiteral("receiveRemoteNotificationForHomePageKey");
}

QString PushRouter::switchIdentityQuestion()
{
    return QStringLiteral("您查看的信息需要切换身份，是否切换？");
}

PushRouter::Route PushRouter::routeForMessage(qint64 msgType, qint64 getType, qint64 originalId)
{
    const bool parent = getType != 0;
    const QString main = QStringLiteral("Main");
    const QString message = QStringLiteral("InternalMessage");
    switch (msgType) {
    case 1:
    case 7:
    case 9:
    case 10:
        return {message, QStringLiteral("InternalMessageListViewController"), message,
                QStringLiteral("InternalMessageChatViewController")};
    case 2:
        return {QStringLiteral("Notification"), QStringLiteral("NotificationViewController"),
                QStringLiteral("Notification"), QStringLiteral("NotificationDetailsVC")};
    case 3:
        return {QStringLiteral("GGHomework"), QStringLiteral("CGHomeworkViewController"),
                QStringLiteral("Homework"), QStringLiteral("HomeworkDetailsVC")};
    case 4:
        // The teacher's exam list asks as a teacher and finds nothing for a parent: a parent
        // comes back from the result to the child's own exam list.
        return {main,
                parent ? QStringLiteral("ParentGetStudentExamListViewController")
                       : QStringLiteral("ExamResultsViewController"),
                main,
                parent ? QStringLiteral("gradeDetailVC")
                       : QStringLiteral("TeacherGradeStatisticsViewController")};
    case 6: {
        const QString grid =
            parent ? QStringLiteral("parentMainVC") : QStringLiteral("teacherMainVC");
        if (originalId == 2) {
            return {main, grid, QStringLiteral("DormitorySB"),
                    parent ? QStringLiteral("GenearchDormitoryAttentanceViewController")
                           : QStringLiteral("DormiAttenceResultViewController")};
        }
        if (parent) {
            return {main, grid, QStringLiteral("GeneAttendanceGener"),
                    QStringLiteral("GenearchDateViewController")};
        }
        return {main, grid, QStringLiteral("AttendanceSB"),
                QStringLiteral("DailyAttenceResultViewController")};
    }
    case 8:
        return {QStringLiteral("ActivityCenterSB"), QStringLiteral("ActivityCenterViewController"),
                QStringLiteral("ActivityCenterSB"), QStringLiteral("ActivityDetailViewController")};
    case 12:
        return {QStringLiteral("TeacherAskForLeaveSB"),
                QStringLiteral("TeacherAskForLeaveListController"),
                QStringLiteral("TeacherAskForLeaveSB"),
                QStringLiteral("TeacherAskForLeaveDetailController")};
    case 13:
        return {main, QStringLiteral("parentMainVC"), QStringLiteral("AskForLeaveBarSB"),
                QStringLiteral("GenearchAskForLeavrListController")};
    case 14:
    case 16:
        return {QStringLiteral("GrowthProcess"), QStringLiteral("GrowthProcessMainViewController"),
                QStringLiteral("GrowthProcess"), QStringLiteral("CGProcess_noReadViewController")};
    case 15:
        return {main, parent ? QStringLiteral("MainVC") : QStringLiteral("teacherMainVC"),
                QStringLiteral("Map"), QStringLiteral("MapLocationViewController")};
    case 17:
        return {message, QStringLiteral("InternalMessageListViewController"), message,
                QStringLiteral("CGChatWithTerminalViewController")};
    default:
        return {};
    }
}

bool PushRouter::checksIdentity(qint64 msgType)
{
    return msgType != 14 && msgType != 16;
}

bool PushRouter::isRoutable(const QVariantMap& payload)
{
    const auto whole = [&payload](const QString& key, qint64* number = nullptr) {
        const QVariant value = payload.value(key);
        bool ok = false;
        qint64 n = 0;
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
            n = value.toString().trimmed().toLongLong(&ok);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
                   value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong) {
            n = value.toLongLong(&ok);
        }
        if (number) {
            *number = n;
        }
        return ok;
    };
    // A type without screens (5, 11, any outside 1 to 17) is routed all the same: the stack
    // returns to the home screen, and a message for another identity still asks.
    qint64 msgType = 0;
    if (!whole(kMsgType, &msgType)) {
        return false;
    }
    if (!checksIdentity(msgType)) {
        return true;
    }
    qint64 getType = 0;
    if (!whole(kGetType, &getType) || !whole(kSchoolId)) {
        return false;
    }
    return (getType == 0 && msgType != 15) || whole(kUidChildGet);
}

PushRouter::PushRouter(NavigationProvider navigation, QObject* parent)
    : QObject(parent), m_navigation(std::move(navigation))
{
    m_pendingTimer.setSingleShot(true);
    connect(&m_pendingTimer, &QTimer::timeout, this, &PushRouter::pushPendingPages);
}

void PushRouter::receiveRemoteNotification(const QVariantMap& notification)
{
    const QVariantMap payload = payloadFromNotification(notification);
    LPLOG(lcApp) << "push payload: " << platform::logForm(payload);
    // An opened notification arrives while the program comes to the front, before it is active.
    const bool inFront =
        Application::sharedApplication().applicationState() == Application::State::Active &&
        !PushClient::isHandingOverOpenedNotification();
    if (!inFront) {
        schedulePushPages(payload);
    }
    NotificationCenter::defaultCenter().postNotification(homePageNotificationName(), payload);
}

void PushRouter::schedulePushPages(const QVariantMap& payload)
{
    // Each routing returns to the home screen, so the screens of an earlier message would be
    // covered at once by those of a later one: within the delay a message that can be routed
    // takes the place of the one waiting, and a burst (a backlog delivered again, say) opens
    // its last message's screens once instead of every message's in turn. The wait is not
    // restarted, so a steady stream still opens one message a second.
    if (m_pendingPayload && !isRoutable(payload)) {
        LPLOG(lcApp) << "push: a message that cannot be routed leaves the waiting one in place";
        return;
    }
    m_pendingPayload = payload;
    if (m_pendingTimer.isActive()) {
        return;
    }
    m_pendingTimer.start(routingDelayMs());
}

void PushRouter::pushPendingPages()
{
    if (!m_pendingPayload) {
        return;
    }
    const QVariantMap payload = *std::exchange(m_pendingPayload, std::nullopt);
    receiveRemoteNotificationAndPushPages(payload);
}

void PushRouter::receiveRemoteNotificationAndPushPages(const QVariantMap& payload)
{
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    if (!payload.contains(kMsgType) || !identity) {
        LPLOG(lcApp) << "push: nothing to open (no message type or no current identity)";
        return;
    }
    if (!isRoutable(payload)) {
        LPLOG(lcApp) << "push: dropped a message that cannot be read: "
                     << platform::logForm(payload);
        return;
    }
    const qint64 msgType = integerValue(payload.value(kMsgType));
    const qint64 schoolId = integerValue(payload.value(kSchoolId));
    const qint64 uidChildGet = integerValue(payload.value(kUidChildGet));
    const qint64 getType = integerValue(payload.value(kGetType));

    if (NavigationController* navigation = m_navigation ? m_navigation() : nullptr) {
        const QList<ViewController*> stack = navigation->viewControllers();
        if (!qobject_cast<HomeScreen*>(navigation->topViewController())) {
            for (ViewController* vc : stack) {
                if (qobject_cast<HomeScreen*>(vc)) {
                    navigation->popToViewController(vc, false);
                    break;
                }
            }
        }
    }

    if (!checksIdentity(msgType) || fitsIdentity(identity, getType, schoolId, uidChildGet)) {
        pushSteps(payload);
        return;
    }
    QPointer<PushRouter> self(this);
    AlertPresenter::shareInstance().showTitle(
        QStringLiteral("提示"), switchIdentityQuestion(), QStringLiteral("取消"),
        QStringLiteral("确定"),
        [self, payload, msgType, getType, schoolId, uidChildGet](AlertView*, int index) {
            if (index != 1 || !self) {
                return;
            }
            // A logout while the question was open leaves nobody to open the screens for.
            if (!BaseUser::shareInstance().userIdentity()) {
                LPLOG(lcApp) << "push: no current identity any more, nothing opened";
                return;
            }
            if (getType != 0 || msgType == 15) {
                exchangeToIdentityOfParentWithChildId(uidChildGet, schoolId);
            } else {
                exchangeToIdentityOfTeacherWithShoolId(schoolId);
            }
            self->pushSteps(payload);
        });
}

void PushRouter::pushSteps(const QVariantMap& payload)
{
    const Route route = routeForMessage(integerValue(payload.value(kMsgType)),
                                        integerValue(payload.value(kGetType)),
                                        integerValue(payload.value(kOriginalId)));
    // Made after any switch, so the screens start under the identity they are shown for.
    ViewController* step1 = nullptr;
    ViewController* step2 = nullptr;
    if (route.step1Storyboard == route.step2Storyboard) {
        receiveRemoteNotificationAndConfigViewControllersWithStoryboardName(
            route.step1Storyboard, route.step1Identifier, route.step2Identifier, step1, step2);
    } else {
        ViewController* unused = nullptr;
        receiveRemoteNotificationAndConfigViewControllersWithStoryboardName(
            route.step1Storyboard, route.step1Identifier, QString(), step1, unused);
        receiveRemoteNotificationAndConfigViewControllersWithStoryboardName(
            route.step2Storyboard, QString(), route.step2Identifier, unused, step2);
    }
    for (ViewController* step : {step1, step2}) {
        if (auto* screen = qobject_cast<BaseScreen*>(step)) {
            screen->setUserinfo(QVariantMap(payload));
        }
    }
    pushViewController(m_navigation ? m_navigation() : nullptr, step1, step2);
}

void PushRouter::receiveRemoteNotificationAndConfigViewControllersWithStoryboardName(
    const QString& storyboardName, const QString& step1Identifier, const QString& step2Identifier,
    ViewController*& step1, ViewController*& step2)
{
    step1 = step1Identifier.isEmpty() ? nullptr
                                      : Storyboard::instantiate(storyboardName, step1Identifier);
    step2 = step2Identifier.isEmpty() ? nullptr
                                      : Storyboard::instantiate(storyboardName, step2Identifier);
    if (!step1Identifier.isEmpty() && !step1) {
        LPLOG(lcApp) << "push: step " << storyboardName << "/" << step1Identifier
                     << " is not built, skipped";
    }
    if (!step2Identifier.isEmpty() && !step2) {
        LPLOG(lcApp) << "push: step " << storyboardName << "/" << step2Identifier
                     << " is not built, skipped";
    }
}

void PushRouter::pushViewController(NavigationController* navigation, ViewController* step1,
                                    ViewController* step2)
{
    if (!navigation) {
        LPLOG(lcApp) << "push: no navigation stack to open the screens on";
        delete step1;
        delete step2;
        return;
    }
    const auto pushStep = [navigation](ViewController* step, bool animated) {
        if (!step) {
            return;
        }
        ViewController* top = navigation->topViewController();
        if (top && typeid(*top) == typeid(*step)) {
            delete step;
            return;
        }
        navigation->pushViewController(step, animated);
    };
    pushStep(step1, false);
    pushStep(step2, true);
}

void PushRouter::exchangeToIdentityOfTeacherWithShoolId(qint64 schoolId)
{
    exchangeIdentityWithChildId(0, schoolId, false);
}

void PushRouter::exchangeToIdentityOfParentWithChildId(qint64 childId, qint64 schoolId)
{
    exchangeIdentityWithChildId(childId, schoolId, true);
}

bool PushRouter::exchangeIdentityWithChildId(qint64 childId, qint64 schoolId, bool isParent)
{
    BaseUser& session = BaseUser::shareInstance();
    const BaseUser::IdentityList identities =
        session.userIndentityArr().value_or(BaseUser::IdentityList());
    for (int row = 0; row < identities.size(); ++row) {
        const std::shared_ptr<UserIdentity>& identity = identities.at(row);
        if (!identity) {
            continue;
        }
        const bool schoolMatches = integerValue(identity->school_id()) == schoolId;
        const bool matches = isParent ? isUserType(identity, 1) &&
                                            integerValue(identity->uid_child()) == childId &&
                                            schoolMatches
                                      : isUserType(identity, 0) && schoolMatches;
        if (!matches) {
            continue;
        }
        session.setSelectedIndexPath(IndexPath{0, row});
        BaseUser::saveBaseUser();
        ContactCacheCleaner::clearContacts();
        SubjectCache::deleDataSource();
        HomeworkListsHolder::deleDatasource_all();
        forgetPreviousIdentityState();
        LPLOG(lcApp) << "push: switched to identity " << row;
        return true;
    }
    LPLOG(lcApp) << "push: no identity for the message; screens open under the current one";
    return false;
}
