#pragma once
// The one way a terminal settings screen loads, edits and saves: the load runs on every
// appearance, or only on the first where the screen says so (a newer load drops the reply of
// an older one). A page never waits on a write: a page that shows nothing yet shows its load
// at once, also while a write to what it shows is open, and one that shows the service's data
// keeps it and takes typing; the load is asked again once that write has ended, and that answer
// fills the page only while the user has changed nothing since it was filled. The guards refuse
// the demo account and, where asked, an identity without the settings right, and saves go
// through the write flow, refused until a load of this screen has succeeded when the screen
// saves what it loaded. A write to what the page shows that begins after the page was filled
// and ends with nobody hearing it (the press journal sending the newest press again after a
// restart, a save whose screen has gone) has the page read again too, on the same terms.
// Windowless: the screen gives the load and the writes.
#include "write/FreshRead.h"
#include "write/WriteFlow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class SettingsForm : public QObject
{
    Q_OBJECT
public:
    // One answer of the screen's load, given to it with its reply: take() says whether to show
    // it. Not taken: the answer of a load that a newer one replaced; one that may be older than
    // a write to what the page shows, where the page shows the service's data already (FreshRead:
    // the load is asked again once the write has ended, and the page keeps what it shows and
    // takes typing meanwhile); and that load asked again once the user has changed the form
    // since it was filled: the user's change stays. Taken once.
    class Answer
    {
    public:
        bool take() const;
        // Taken as the load asked again after a write, over a form the user has changed since
        // it was filled, on a screen that keeps typing row by row (setKeepsTypedRows): the rows
        // the user changed keep what was typed, the others show this answer. A row left showing
        // what the write replaced would be saved back over it.
        bool keepsTypedRows() const { return m_keepsTypedRows; }

    private:
        friend class SettingsForm;
        QPointer<SettingsForm> m_form;
        quint64 m_generation = 0;
        std::optional<FreshRead::Answer> m_fresh;
        mutable bool m_keepsTypedRows = false;
    };
    // Sends the load; with its reply, shows it when answer.take() and answers whether the data
    // the screen now shows came from the service (done is not called for an answer not taken).
    using Load = std::function<void(Answer answer, std::function<void(bool loaded)> done)>;
    // Anyone: even the demo account; None: everyone but the demo account; Settings: also the
    // identity's settings right.
    enum class Rights { Anyone, None, Settings };

    explicit SettingsForm(QObject* screen);

    void setLoad(Load load) { m_load = std::move(load); }
    // What the page shows, as the writes to it name it or a thing above them (WriteSubject): a
    // load asked while a write to it is open, or before one listed since, is asked again once
    // those writes have ended.
    void setSubject(std::function<QString()> subject) { m_subject = std::move(subject); }
    // Saves wait for a successful load (the screen saves back what it loaded).
    void setSaveNeedsLoad(bool needs) { m_saveNeedsLoad = needs; }
    // The screen merges the load asked again after a write into what the user typed, row by
    // row (Answer::keepsTypedRows), rather than keeping the whole form as typed.
    void setKeepsTypedRows(bool keeps) { m_keepsTypedRows = keeps; }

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
    // The form saves what its load shows: once a load has filled it, a save of the last run
    // (before a restart) that sent just that has landed, and holds nothing back any more.
    WriteFlow* makeFlow(Rights rights = Rights::None);
    // Runs flow after the guards; false when refused or not loaded. A press while the flow's
    // write is on its way goes to the flow, which sends it after that write (or nothing more,
    // for the same press) and shows it on its way meanwhile.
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

    // The one flow of a screen whose form is saved again and again (a choice, a number), saved
    // with save(): a press while its write is on its way sends nothing more when it would send
    // the same (a double click), and goes after it when changed; a late answer settles the
    // form only while it would still send what was sent. So send reads the form as it is each
    // time it runs. subject is read at each press. Like submit's writes, one that waited for an
    // earlier write loads the screen again quietly when it is answered.
    WriteFlow* makeSaveFlow(Rights rights, std::function<QString()> subject,
                            std::function<void(WriteBlock done)> send);

signals:
    void loadStarted();
    void loadFinished(bool loaded);

private:
    // Loads quietly once a write of flow that waited for an earlier one is answered: what
    // loaded meanwhile may have been read before it landed. finished runs first.
    void reloadAfterWaitedWrites(WriteFlow* flow,
                                 std::function<void(const WriteResult& result)> finished);
    // Sends the load of generation (again, when its answer was not taken).
    void send(quint64 generation, bool quiet);
    WriteFlow* newFlow(Rights rights);
    // The form now shows what the service holds: the last run's saves it shows have landed.
    void settleLastRun();
    // The load of generation is not shown: the page keeps what it shows (and saves it), and is
    // no longer loading; the load asked again after the write fills it.
    void keepShown(quint64 generation);
    // A write nobody heard has ended (UnsettledWrites): reads again where it wrote to what the
    // page shows after the page was filled.
    void readAfterUnheardWrite();
    // What the form's flows would send now: a change of the user's shows in it.
    QString formPrint() const;
    // The user has changed the form since a load last filled it.
    bool changedSinceFilled() const;

    Load m_load;
    std::function<QString()> m_subject;
    // The flows that save what the load shows.
    QList<QPointer<WriteFlow>> m_formFlows;
    quint64 m_generation = 0;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_saveNeedsLoad = false;
    bool m_loadOnce = false;
    bool m_quietLoad = false;
    bool m_keepsTypedRows = false;
    bool m_mergedTyping = false; // the answer being filled kept rows the user typed
    // formPrint() as a load last left the form, and the journal's count of writes listed then
    // (PressJournal::listedCount).
    QString m_filledPrint;
    quint64 m_listedAtFill = 0;
};
