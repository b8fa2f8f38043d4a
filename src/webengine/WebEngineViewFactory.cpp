#include "webengine/WebEngineViewFactory.h"

#include "webengine/WebEngineView.h"

#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

QWebEngineProfile* WebEngineViewFactory::profile()
{
    if (!m_profile) {
        // Never deleted: pages may outlive this object at process exit, and a profile must
        // outlive its pages.
        m_profile = m_storagePath.isEmpty() ? new QWebEngineProfile()
                                            : new QWebEngineProfile(QStringLiteral("lumapost"));
        if (!m_storagePath.isEmpty()) {
            m_profile->setPersistentStoragePath(m_storagePath + QStringLiteral("/storage"));
            // The engine keeps other files under its cache path (code caches and the like); at
            // its default it would be one folder shared by every running copy of the program.
            m_profile->setCachePath(m_storagePath + QStringLiteral("/cache"));
        }
        // The HTTP cache lives in memory only, so nothing of a page outlives the program.
        // Clearing it (clearHttpCache) ends by resetting the profile's network context, which
        // silently drops any load a newly opened page has started in the meantime: the page
        // then hangs until its time limit. With no HTTP cache at all the engine fails to load
        // pages while another copy of the program runs its engine at the same time.
        m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    }
    return m_profile;
}

WebView* WebEngineViewFactory::createWebView(QWidget* parent)
{
    return new WebEngineView(profile(), parent);
}

WebView* WebEngineViewFactory::createOffTheRecordWebView(QWidget* parent)
{
    if (!m_offTheRecordProfile) {
        // Never deleted, as the shared profile. No storage name: nothing reaches the disk,
        // and its cookies are its own, so these pages never touch the other pages' state.
        m_offTheRecordProfile = new QWebEngineProfile();
        m_offTheRecordProfile->setHttpCacheType(QWebEngineProfile::NoCache);
    }
    auto* view = new WebEngineView(m_offTheRecordProfile, parent);
    // The local pages shown here fetch their data from the service's web host.
    view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    return view;
}

void WebEngineViewFactory::removeAllCachedResponses()
{
    // Deliberately nothing: the cache is in memory only (see profile()), and clearing it would
    // reset the network context under the loads of the pages still open.
}

void WebEngineViewFactory::deleteAllCookies()
{
    if (m_profile) {
        m_profile->cookieStore()->deleteAllCookies();
    }
}
