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
        }
        // No HTTP cache: every page loads fresh from the network anyway, and the screens want
        // nothing kept once they close. Clearing a cache instead (clearHttpCache) ends by
        // resetting the profile's network context, which silently drops any load a newly
        // opened page has started in the meantime: the page then hangs until its time limit.
        m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    }
    return m_profile;
}

WebView* WebEngineViewFactory::createWebView(QWidget* parent)
{
    return new WebEngineView(profile(), parent);
}

void WebEngineViewFactory::removeAllCachedResponses()
{
    // The profile keeps no HTTP cache (see profile()), so there is nothing to drop; clearing
    // would reset the network context under the loads of the pages still open.
}

void WebEngineViewFactory::deleteAllCookies()
{
    if (m_profile) {
        m_profile->cookieStore()->deleteAllCookies();
    }
}
