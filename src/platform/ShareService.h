#pragma once
// The social-share service's configuration: the app key, the QQ and WeChat handlers, Weibo's
// single sign-on, and which share platforms the share sheet lists. On this platform a
// platform's client app counts as installed when an executable of its name is on PATH.
#include <QList>
#include <QString>

class ShareService
{
public:
    enum class Platform { QQ, Qzone, WechatTimeline, WechatSession, Weibo };

    ShareService() = delete;

    static void setAppKey(const QString& appKey);
    static QString appKey();
    // The listed platforms are left out of the share sheet while their client is missing.
    static void hideNotInstalledPlatforms(const QList<Platform>& platforms);
    static void setQQWithAppId(const QString& appId, const QString& appKey, const QString& url);
    static void setWXAppId(const QString& appId, const QString& appSecret, const QString& url);
    static void openSSOWithRedirectURL(const QString& redirectURL);

    // The platforms the share sheet offers, in the service's order.
    static QList<Platform> visiblePlatforms();
    static bool isClientInstalled(Platform platform);
    // The client's executable name ("qq", "qzone", "wechat", "weibo").
    static QString clientExecutable(Platform platform);

    static void resetForTesting();
};
