#pragma once
// Turns a received remote notification into a flat payload, tells the home screen about it
// and, when the program was not in front, opens the screens of the message: back to the home
// screen, a switch of identity when the message is for another one (after asking), then the
// message type's list and detail screens, each given a copy of the payload.
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <optional>

class NavigationController;
class ViewController;

class PushRouter : public QObject
{
    Q_OBJECT
public:
    using NavigationProvider = std::function<NavigationController*()>;

    // The screens of a message type, as storyboard names and identifiers (empty: no screen).
    struct Route {
        QString step1Storyboard;
        QString step1Identifier;
        QString step2Storyboard;
        QString step2Identifier;
    };

    // The delay between receipt and routing, one second unless a test shortens it.
    static constexpr int kDefaultRoutingDelayMs = 1000;
    static void setRoutingDelayMsForTesting(int ms);
    static int routingDelayMs();

    // The name posted with every payload; observed by the home screen.
    static QString homePageNotificationName();
    // The question asked before an identity switch.
    static QString switchIdentityQuestion();

    // The notification less "aps" and "xg", with its "mes" split into the seven payload keys
    // (as many as "mes" has fields) and removed.
    static QVariantMap payloadFromNotification(const QVariantMap& notification);
    // A payload value read as an integer: a text's leading integer, 0 when missing.
    static qint64 integerValue(const QVariant& value);
    // The screens of a message type; getType 0 a teacher, otherwise a parent.
    static Route routeForMessage(qint64 msgType, qint64 getType, qint64 originalId);
    // Types 14 and 16 open for whoever is current.
    static bool checksIdentity(qint64 msgType);
    // Whether a payload can be routed: a message type that has screens, given as a whole
    // number, and for a message checked against the identity the whole numbers that say whom
    // it is for. Anything else would open nothing or ask to switch to an identity it cannot
    // name.
    static bool isRoutable(const QVariantMap& payload);

    // navigation gives the root navigation stack when routing runs (it may be none).
    explicit PushRouter(NavigationProvider navigation, QObject* parent = nullptr);

    // The receipt after the push client has been told: builds the payload, schedules the
    // routing when the program is not in front (a routable message received while another
    // waits for its routing takes its place), posts the payload to the home screen.
    void receiveRemoteNotification(const QVariantMap& notification);

    // The routing of a payload.
    void receiveRemoteNotificationAndPushPages(const QVariantMap& payload);
    // Makes the screens of one storyboard; an empty identifier makes none. A scene that is
    // not built yet gives none too (with a log line).
    static void receiveRemoteNotificationAndConfigViewControllersWithStoryboardName(
        const QString& storyboardName, const QString& step1Identifier,
        const QString& step2Identifier, ViewController*& step1, ViewController*& step2);
    // Pushes step 1 without and step 2 with animation; a step that is none, or of the class
    // of the screen then on top, is skipped (and deleted). Takes ownership of both.
    static void pushViewController(NavigationController* navigation, ViewController* step1,
                                   ViewController* step2);

    // The light identity switch of a message.
    static void exchangeToIdentityOfTeacherWithShoolId(qint64 schoolId);
    static void exchangeToIdentityOfParentWithChildId(qint64 childId, qint64 schoolId);
    // Returns whether an identity matched and became current.
    static bool exchangeIdentityWithChildId(qint64 childId, qint64 schoolId, bool isParent);

private:
    // Routes payload after the delay, in place of a message still waiting for its routing.
    void schedulePushPages(const QVariantMap& payload);
    void pushPendingPages();
    void pushSteps(const QVariantMap& payload);

    NavigationProvider m_navigation;
    QTimer m_pendingTimer;
    std::optional<QVariantMap> m_pendingPayload;
};
