/*
 * Holds the share settings in one process-wide record and works out from them which platforms to
 * offer. The setters fill the record; visiblePlatforms() reads it afresh on each call, dropping
 * platforms that are not configured and then those whose required client is missing.
 */
#include "platform/ShareService.h"

#include <QStandardPaths>

namespace
{
struct Config {
    QString appKey;
    QList<ShareService::Platform> hiddenWhenMissing;
    bool qq = false;
    bool wechat = false;
    bool weiboSSO = false;
    QString qqAppId, qqAppKey, qqUrl;
    QString wxAppId, wxAppSecret, wxUrl;
    QString weiboRedirectURL;
};

// Built on first use, so setters may run at any point in start-up.
Config& config()
{
    static Config c;
    return c;
}

// QQ and Qzone share one switch, as do the two WeChat targets, so one setter call turns on both.
bool configured(ShareService::Platform platform)
{
    using P = ShareService::Platform;
    switch (platform) {
    case P::QQ:
    case P::Qzone:
        return config().qq;
    case P::WechatTimeline:
    case P::WechatSession:
        return config().wechat;
    case P::Weibo:
        return config().weiboSSO;
    }
    return false;
}
} // namespace

void ShareService::setAppKey(const QString& appKey)
{
    config().appKey = appKey;
}

QString ShareService::appKey()
{
    return config().appKey;
}

void ShareService::hideNotInstalledPlatforms(const QList<Platform>& platforms)
{
    // Replaces the earlier list; it does not add to it.
    config().hiddenWhenMissing = platforms;
}

void ShareService::setQQWithAppId(const QString& appId, const QString& appKey, const QString& url)
{
    Config& c = config();
    // This flag, not the strings below, is what makes the platforms count as configured.
    c.qq = true;
    c.qqAppId = appId;
    c.qqAppKey = appKey;
    c.qqUrl = url;
}

void ShareService::setWXAppId(const QString& appId, const QString& appSecret, const QString& url)
{
    Config& c = config();
    c.wechat = true;
    c.wxAppId = appId;
    c.wxAppSecret = appSecret;
    c.wxUrl = url;
}

void ShareService::openSSOWithRedirectURL(const QString& redirectURL)
{
    config().weiboSSO = true;
    config().weiboRedirectURL = redirectURL;
}

QList<ShareService::Platform> ShareService::visiblePlatforms()
{
    QList<Platform> visible;
    // The order of this list is the order of the result.
    for (Platform p : {Platform::QQ, Platform::Qzone, Platform::WechatTimeline,
                       Platform::WechatSession, Platform::Weibo}) {
        if (!configured(p)) {
            continue;
        }
        // Weibo's sign-on has no web fallback here, so it too needs its client.
        const bool needsClient = config().hiddenWhenMissing.contains(p) || p == Platform::Weibo;
        // With QQ configured, only Qzone listed as hidden when missing and neither client present,
        // QQ is still offered and Qzone is not.
        if (needsClient && !isClientInstalled(p)) {
            continue;
        }
        visible.append(p);
    }
    return visible;
}

bool ShareService::isClientInstalled(Platform platform)
{
    // Searched for on each call, so a client installed while the program runs is found the next
    // time.
    return !QStandardPaths::findExecutable(clientExecutable(platform)).isEmpty();
}

QString ShareService::clientExecutable(Platform platform)
{
    switch (platform) {
    case Platform::QQ:
        return QStringLiteral("qq");
    case Platform::Qzone:
        return QStringLiteral("qzone");
    case Platform::WechatTimeline:
    case Platform::WechatSession:
        return QStringLiteral("wechat");
    case Platform::Weibo:
        return QStringLiteral("weibo");
    }
    return {};
}

void ShareService::resetForTesting()
{
    // Assigns over the one record instead of replacing the object, so references from config()
    // stay valid.
    config() = Config();
}
