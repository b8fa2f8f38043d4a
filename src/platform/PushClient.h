#pragma once
// The push service's client on this platform: start with the access id and key, the account
// name, the device token and unregistering. The platform side (notification settings, the
// device token, delivery of received payloads to the app delegate) lives here too: payloads
// arrive as JSON lines over a local socket named after the profile folder.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class PushClient
{
public:
    using Callback = std::function<void()>;
    using NotificationHandler = std::function<void(const QVariantMap& notification)>;
    using DeviceTokenHandler = std::function<void(const QByteArray& deviceToken)>;

    // Notification types of the settings (badge, sound, alert).
    static constexpr int kTypeBadge = 1;
    static constexpr int kTypeSound = 2;
    static constexpr int kTypeAlert = 4;

    struct NotificationAction {
        QString identifier;
        QString title;
        int activationMode = 0; // 0 foreground
        bool destructive = false;
        bool authenticationRequired = false;
    };
    struct NotificationCategory {
        QString identifier;
        QList<NotificationAction> defaultActions;
        QList<NotificationAction> minimalActions;
    };

    PushClient() = delete;

    // Starts the client and opens the delivery socket of this profile.
    static void startWithAccessId(quint32 accessId, const QString& accessKey);
    static bool isStarted();
    // Takes the options of a launch from a notification; reports on the main queue.
    static void handleLaunching(const QVariantMap& launchOptions, Callback success,
                                Callback failure);
    // Renews the registration of a device registered before; callback on the main queue.
    static void reRegister(Callback callback);
    // True after unRegisterDevice until the next registerDevice (kept across launches).
    static bool isUnRegisterStatus();
    static void setAccount(const QString& account);
    static QString account();
    // Registers deviceToken under the account; false (nothing registered) without an account.
    static bool registerDevice(const QByteArray& deviceToken);
    static void unRegisterDevice();
    // The token registered under account(), empty when none is.
    static QByteArray registeredDeviceToken();
    // Told of every notification the delegate received.
    static void handleReceiveNotification(const QVariantMap& notification);
    static QVariantMap lastReceivedNotification();

    // Platform side: the settings to show notifications with, then the device token, which
    // reaches the token handler on the main queue.
    static void registerUserNotificationSettings(int types,
                                                 const QList<NotificationCategory>& categories);
    static int notificationTypes();
    static QList<NotificationCategory> notificationCategories();
    static void registerForRemoteNotifications();
    static bool isRegisteredForRemoteNotifications();
    // 32 random bytes made once per profile and kept in the user defaults.
    static QByteArray deviceToken();

    // Where the platform delivers to (the app delegate); main thread.
    static void setNotificationHandler(NotificationHandler handler);
    static void setDeviceTokenHandler(DeviceTokenHandler handler);

    // The local socket name of the current profile folder, and whether it is being served.
    static QString socketName();
    static bool isListening();

    // A socket line {openedNotificationKey(): notification} is a notification the user opened
    // from outside the program (a tap on it while the program was in the background); any
    // other object is a notification received in whatever state the program is in.
    static QString openedNotificationKey();
    // True while such an opened notification is being handed to the notification handler: the
    // program counts as not yet active then.
    static bool isHandingOverOpenedNotification();

    // Delivers payload on the main queue exactly as one received over the socket.
    static void deliverForTesting(const QVariantMap& payload, bool opened = false);
    // Closes the socket and forgets the in-memory state (not the user defaults).
    static void resetForTesting();
};
