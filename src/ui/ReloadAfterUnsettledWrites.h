#pragma once
// The rule of every list that a write of unknown outcome may change (a comment list, a note, the
// rows of a list a delete or a publish changes). A load read before such a write landed shows
// the list without it; and a service back from a silence may answer the load that followed the
// write before it takes the write it holds. So when such a write ends (UnsettledWrites), the list
// loads again if its screen shows, else when its screen is about to show, and once more when the
// first of those loads is answered. Nothing is ever sent again but loads.
#include <QObject>
#include <QPointer>
#include <functional>

class ViewController;
class QWidget;

class ReloadAfterUnsettledWrites : public QObject
{
    Q_OBJECT
public:
    // view: the list (or its screen); the screen around it decides whether it shows. reload
    // sends a fresh load of the list in place of one still on its way (whose answer is then
    // dropped), quietly: under the list's own header, with no overlay that would hold the
    // screen while a service back from a silence, or still silent, keeps it waiting. The
    // object is a child of view.
    ReloadAfterUnsettledWrites(QWidget* view, std::function<void()> reload);

    // The list's load was answered; loaded: the service sent the list. True when that answer
    // was the first after a write ended and one more load has just been sent in its place: the
    // answer may be older than the write, and the screen may keep what it shows until the next.
    bool answered(bool loaded);
    // A load is owed once more: no load has been answered since a write ended.
    bool owesOneMore() const { return m_onceMore; }
    // A write ended while the screen was covered: the list loads as the screen shows (after its
    // viewWillAppear), so a screen that loads on every appearance may leave that load to it.
    bool reloadsWhenShown() const { return m_whenShown; }

private:
    void writeEnded();
    void screenAboutToAppear();
    void reload();

    QWidget* m_view;
    std::function<void()> m_reload;
    QPointer<ViewController> m_watched;
    bool m_onceMore = false;
    bool m_whenShown = false;
};
