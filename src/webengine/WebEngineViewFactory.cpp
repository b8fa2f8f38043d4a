#include "webengine/WebEngineViewFactory.h"

#include "webengine/WebEngineView.h"

#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

QWebEngineProfile* WebEngineViewFactory::profile()
{
    if (!m_profile) {
        // Never deleted: pages may outlive this object at process exit, and a profile must
        // outlive its pages.
        m_profile = m_storagePath.isEmpty() ? new QWebEngineProfile()
                                            : new QWebEngineProfile(QStringLiteral("lumapost"));
        if (!m_storagePath.isEmpty()) {
            m_profile->setPersistentStoragePath(m_storagePath + QStringLiteral("/storage"));
            m_profile->setCachePath(m_storagePath + QStringLiteral("/cache"));
        }
    }
    return m_profile;
}

WebView* WebEngineViewFactory::createWebView(QWidget* parent)
{
    return new WebEngineView(profile(), parent);
}

void WebEngineViewFactory::removeAllCachedResponses()
{
    if (m_profile) {
        m_profile->clearHttpCache();
    }
}

void WebEngineViewFactory::deleteAllCookies()
{
    if (m_profile) {
        m_profile->cookieStore()->deleteAllCookies();
    }
}
