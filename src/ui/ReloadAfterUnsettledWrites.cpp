#include "ui/ReloadAfterUnsettledWrites.h"

#include "platform/ViewController.h"
#include "ui/ViewDecorations.h"
#include "write/UnsettledWrites.h"

#include <QWidget>

ReloadAfterUnsettledWrites::ReloadAfterUnsettledWrites(QWidget* view, std::function<void()> reload)
    : QObject(view), m_view(view), m_reload(std::move(reload))
{
    QPointer<ReloadAfterUnsettledWrites> self(this);
    UnsettledWrites::observe(this, [self] {
        if (self) {
            self->writeEnded();
        }
    });
}

void ReloadAfterUnsettledWrites::writeEnded()
{
    ViewController* shownIn = ViewDecorations::findViewController(m_view);
    // A list outside any screen (a test's) counts as shown.
    if (!shownIn || shownIn->isShown()) {
        reload();
        return;
    }
    // A covered list touches nothing now: it loads when its screen comes back.
    m_whenShown = true;
    if (m_watched != shownIn) {
        if (m_watched) {
            disconnect(m_watched, nullptr, this, nullptr);
        }
        m_watched = shownIn;
        connect(shownIn, &ViewController::aboutToAppear, this,
                &ReloadAfterUnsettledWrites::screenAboutToAppear);
    }
}

void ReloadAfterUnsettledWrites::screenAboutToAppear()
{
    if (m_whenShown) {
        m_whenShown = false;
        reload();
    }
}

void ReloadAfterUnsettledWrites::reload()
{
    m_onceMore = true;
    if (m_reload) {
        m_reload();
    }
}

bool ReloadAfterUnsettledWrites::answered(bool loaded)
{
    // A failed load leaves it owed: the first load the service answers after its silence is
    // the one that may have come before the write it holds.
    if (!loaded || !m_onceMore) {
        return false;
    }
    m_onceMore = false;
    if (m_reload) {
        m_reload();
    }
    return true;
}
