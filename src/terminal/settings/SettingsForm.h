#pragma once
// The one way a terminal settings screen loads, edits and saves: the load runs on every
// appearance, or only on the first where the screen says so (a newer load drops the reply of
// an older one), the guards refuse the demo account
// and, where asked, an identity without the settings right, and saves go through the write
// flow, refused until a load of this screen has succeeded when the screen saves what it loaded.
// Windowless: the screen gives the load and the writes.
#include "write/WriteFlow.h"

#include <QObject>
#include <functional>

class SettingsForm : public QObject
{
    Q_OBJECT
public:
    // Answers whether the data the screen now shows came from the service.
    using Load = std::function<void(std::function<void(bool loaded)> done)>;
    // Anyone: even the demo account; None: everyone but the demo account; Settings: also the
    // identity's settings right.
    enum class Rights { Anyone, None, Settings };

    explicit SettingsForm(QObject* screen);

    void setLoad(Load load) { m_load = std::move(load); }
    // Saves wait for a successful load (the screen saves back what it loaded).
    void setSaveNeedsLoad(bool needs) { m_saveNeedsLoad = needs; }

    // Loads only when the screen first appears; later appearances keep what it shows.
    void setLoadOnce(bool once) { m_loadOnce = once; }
    // The screen is about to appear: loads, unless it loads once and has already started.
    void appeared();
    // Loads again; the answer of a load that a newer one superseded is dropped.
    void reload();
    // The same, quietly: a load the user did not ask for waits under no overlay that would
    // hold the screen. The screen's load asks isQuietLoad() while it sends.
    void reloadQuietly();
    bool isQuietLoad() const { return m_quietLoad; }
    bool isLoading() const { return m_loading; }
    bool isLoaded() const { return m_loaded; }

    // The demo account's refusal and, with Rights::Settings, the rights check of the identity
    // (a teacher's feature 14, a parent's 25); each shows its own message. True to go on.
    static bool mayChange(Rights rights);
    static bool isDemo();
    static QString demoRefusal() { return QStringLiteral("体验账号无此权限"); }

    // A write flow of the screen: demo refusal first (unless Anyone), then the screen's checks.
    // It belongs to the screen, so that a late answer settles it only while the screen shows.
    WriteFlow* makeFlow(Rights rights = Rights::None);
    // Runs flow after the guards; false when refused, not loaded or a write is in flight.
    bool save(WriteFlow* flow, Rights rights = Rights::None);

    // One write in a flow of its own, for screens with several independent writes (a list's
    // switches and deletes). subject names what it writes (WriteSubject): a write to it still
    // open, from this screen or another, is waited for before this one goes, so that the
    // service takes them in the order pressed; removes: it deletes the subject, and pressed
    // while that deletion is open it sends nothing more. finished gets the builder's judged
    // result, and once more a late answer that settles an outcome left unknown (while the
    // screen shows). A write that waited for an earlier one loads the screen again quietly
    // when it is answered: what loaded meanwhile may have been read before it landed.
    // False when refused.
    struct Write {
        QString subject;
        bool removes = false;
    };
    bool submit(Rights rights, const Write& write, std::function<void(WriteBlock done)> send,
                std::function<void(const WriteResult& result)> finished);

signals:
    void loadStarted();
    void loadFinished(bool loaded);

private:
    Load m_load;
    quint64 m_generation = 0;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_saveNeedsLoad = false;
    bool m_loadOnce = false;
    bool m_quietLoad = false;
};
