/*
 * Answers the commands that read and change a terminal's settings, from phone lists and silent
 * periods to reminders and the bell. SettingsStore keeps one Settings record per IMEI, filled from
 * the seed file by settings() when a request first needs it, so a read can create one too. Each
 * public method locks m_mutex before it touches a record, and the private helpers rely on that
 * lock. New ids come from one counter, m_nextId, and indexOf finds entries by them again. Result
 * codes differ between commands: 0 is success for detach periods and friends but failure for
 * alarms.
 */
#include "sandbox/handlers/TerminalSettingsHandlers.h"

#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace sandbox
{

namespace
{

// The positions matter: counts and the handler table pick lists by index, so a new name belongs at
// the end. The names are also the keys of the seed's "phones", of the requests and of the replies.
const QStringList kLists = {QStringLiteral("mt_family"), QStringLiteral("mt_white"),
                            QStringLiteral("mt_exigent"), QStringLiteral("mt_stmonitor")};

// What one terminal has set. settings() fills all of it from the seed except tel, which stays
// empty until editTel saves a number.
struct Settings {
    QMap<QString, QVariantList> phones;
    QVariantMap status;
    QVariantList silence;
    QVariantList alarms;
    QVariantList detachs;
    QVariantList reminders;
    QVariantList friends;
    int pattern = 1;
    QString tel;
};

// The number travels as text: code(-1) replies "-1". What a value means is up to each command.
QVariantMap code(qint64 value)
{
    return SandboxServer::textContext(QString::number(value));
}

// Takes 3 to 12 digits and nothing else, so "110" passes while a leading plus sign, a space or an
// empty number fails. The pattern is static so that it is built only once.
bool validPhone(const QString& tel)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{3,12}$"));
    return pattern.match(tel).hasMatch();
}

// The entries of a list whose key field equals id, by index; -1 when none.
int indexOf(const QVariantList& list, const QString& key, const QVariant& id)
{
    for (int i = 0; i < list.size(); ++i) {
        // Compared as text because some ids are kept as numbers and others as strings: a stored
        // 101 matches a requested "101".
        if (list.at(i).toMap().value(key).toString() == id.toString()) {
            return i;
        }
    }
    return -1;
}

class SettingsStore
{
public:
    // Keeps the whole file as the template for settings(), which copies from it for each new
    // terminal. The taken numbers go into a set because editTel looks them up, and the file's
    // maxReminders replaces the member's initial value.
    explicit SettingsStore(const QJsonObject& file) : m_seed(file.toVariantMap())
    {
        for (const QVariant& n : m_seed.value(QStringLiteral("takenNumbers")).toList()) {
            m_taken.insert(n.toString());
        }
        m_maxReminders = m_seed.value(QStringLiteral("maxReminders")).toInt();
    }

    QVariantMap phoneLists(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        const QString imei = imeiOf(r);
        // The lock must already be held, since this call may insert a new record and draw ids from
        // m_nextId.
        Settings& s = settings(imei);
        QVariantMap context{{QStringLiteral("imei"), imei},
                            {QStringLiteral("mt_status"), s.status}};
        for (const QString& list : kLists) {
            context.insert(list, s.phones.value(list));
        }
        return context;
    }

    QVariantMap phoneList(const QVariantMap& r, const QString& list)
    {
        QMutexLocker lock(&m_mutex);
        return listContext(settings(imeiOf(r)).phones.value(list));
    }

    // Any of the four lists and the two switches, whichever the request carries. A number the
    // service cannot dial refuses the whole save.
    QVariantMap savePhones(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        const QVariantMap context = contextOf(r);
        Settings& s = settings(imeiOf(r));
        // All numbers are checked before anything is written, so a bad one in the last list leaves
        // the earlier lists and both switches as they were. A list the request lacks reads as
        // empty and passes.
        for (const QString& list : kLists) {
            for (const QVariant& entry : context.value(list).toList()) {
                if (!validPhone(entry.toMap().value(QStringLiteral("tel")).toString())) {
                    return res(1);
                }
            }
        }
        for (const QString& list : kLists) {
            // A list in the request replaces the stored one whole, so an empty list clears it,
            // while a list left out stays.
            if (context.contains(list)) {
                QVariantList entries = context.value(list).toList();
                for (int i = 0; i < entries.size(); ++i) {
                    QVariantMap entry = entries.at(i).toMap();
                    // Each saved entry gets a new phoneid, even if it came with one: with m_nextId
                    // at 120, two entries become p121 and p122.
                    entry.insert(QStringLiteral("phoneid"), QStringLiteral("p%1").arg(++m_nextId));
                    entries[i] = entry;
                }
                s.phones.insert(list, entries);
            }
        }
        const QVariant callin = context.value(QStringLiteral("mt_status_callin"))
                                    .toMap()
                                    .value(QStringLiteral("callin"));
        // A missing or null switch keeps its stored value; without this test toInt would turn it
        // into 0.
        if (callin.isValid() && !callin.isNull()) {
            s.status.insert(QStringLiteral("callin"), callin.toInt());
        }
        const QVariant hf =
            context.value(QStringLiteral("mt_status_hf")).toMap().value(QStringLiteral("hf"));
        if (hf.isValid() && !hf.isNull()) {
            s.status.insert(QStringLiteral("hf"), hf.toInt());
        }
        return res(2);
    }

    QVariantMap handsFree(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        // Here hf stands directly in the context, not inside mt_status_hf as in savePhones; both
        // write the same status entry.
        settings(imeiOf(r)).status.insert(QStringLiteral("hf"),
                                          contextOf(r).value(QStringLiteral("hf")).toInt());
        return code(2);
    }

    QVariantMap counts(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        const Settings& s = settings(imeiOf(r));
        // The indices follow the order of kLists, and "status" is the hands-free switch hf alone,
        // not the whole status map.
        return {{QStringLiteral("family_count"), s.phones.value(kLists.at(0)).size()},
                {QStringLiteral("white_count"), s.phones.value(kLists.at(1)).size()},
                {QStringLiteral("exigent_count"), s.phones.value(kLists.at(2)).size()},
                {QStringLiteral("monitor_count"), s.phones.value(kLists.at(3)).size()},
                {QStringLiteral("status"), s.status.value(QStringLiteral("hf"))}};
    }

    QVariantMap silence(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        return silenceContext(imeiOf(r));
    }

    // type 0 adds, 1 changes, 2 deletes the period of "mt_silence" (by "id").
    QVariantMap changeSilence(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        const QVariantMap context = contextOf(r);
        QVariantMap period = context.value(QStringLiteral("mt_silence")).toMap();
        // The IMEI may come in the period or, when that one is empty, in the request's "status"
        // map.
        const QString imei = period.value(QStringLiteral("imei")).toString().isEmpty()
                                 ? context.value(QStringLiteral("status"))
                                       .toMap()
                                       .value(QStringLiteral("imei"))
                                       .toString()
                                 : period.value(QStringLiteral("imei")).toString();
        // The result of change is not reported: the reply is the list as it now stands, so an
        // unknown id shows as an unchanged list.
        change(settings(imei).silence, context.value(QStringLiteral("type")).toInt(), period);
        return silenceContext(imei);
    }

    QVariantMap alarms(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        const QString imei = imeiOf(r);
        const Settings& s = settings(imei);
        return {{QStringLiteral("imei"), imei},
                {QStringLiteral("mt_status"), s.status},
                {QStringLiteral("mt_alarm"), s.alarms}};
    }

    QVariantMap changeAlarm(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        const QVariantMap context = contextOf(r);
        QVariantMap alarm = context.value(QStringLiteral("mt_alarm")).toMap();
        const QString imei = alarm.value(QStringLiteral("imei")).toString();
        // The IMEI is taken from the alarm itself. The reply is 0 when a change or deletion names
        // an id the list lacks, otherwise 1.
        if (!change(settings(imei).alarms, context.value(QStringLiteral("type")).toInt(), alarm)) {
            return code(0);
        }
        return code(1);
    }

    // type 0 the alarms' switch, 1 the silent periods'.
    QVariantMap listSwitch(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        const QVariantMap context = contextOf(r);
        const QVariantMap state = context.value(QStringLiteral("mt_status_alarm_silence")).toMap();
        Settings& s = settings(state.value(QStringLiteral("imei")).toString());
        // Any type other than 0 goes to the silent periods' switch, and a missing type reads as 0.
        // Both switches live in status, so the alarm and silence replies carry them in mt_status.
        s.status.insert(context.value(QStringLiteral("type")).toInt() == 0
                            ? QStringLiteral("limiter_alarm")
                            : QStringLiteral("limiter_silence"),
                        state.value(QStringLiteral("limiter")).toInt());
        return code(1);
    }

    QVariantMap detachs(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        return {{QStringLiteral("detachs"), settings(imeiOf(r)).detachs}};
    }

    QVariantMap addDetach(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        QVariantMap period = contextOf(r);
        // A period without a week is refused with 1 before an id is drawn or a record made.
        if (period.value(QStringLiteral("week")).toString().isEmpty()) {
            return code(1);
        }
        // The whole request context becomes the entry, with the new id stored as text, the form
        // settings() gives the seeded detach_id values.
        period.insert(QStringLiteral("detach_id"), QString::number(++m_nextId));
        settings(imeiOf(r)).detachs.append(period);
        return code(0);
    }

    QVariantMap updateDetach(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        const QVariantMap period = contextOf(r);
        QVariantList& list = settings(imeiOf(r)).detachs;
        const int at =
            indexOf(list, QStringLiteral("detach_id"), period.value(QStringLiteral("detach_id")));
        if (at < 0) {
            return code(1);
        }
        // The request's map replaces the entry whole, so a field it leaves out is gone; the
        // detach_id survives because the match proves the request carries it.
        list[at] = period;
        return code(0);
    }

    QVariantMap deleteDetach(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        QVariantList& list = settings(imeiOf(r)).detachs;
        const int at = indexOf(list, QStringLiteral("detach_id"),
                               contextOf(r).value(QStringLiteral("detach_id")));
        if (at < 0) {
            return code(1);
        }
        list.removeAt(at);
        return code(0);
    }

    QVariantMap friends(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        return {{QStringLiteral("friends"), settings(imeiOf(r)).friends}};
    }

    QVariantMap editFriend(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        const QVariantMap partner = contextOf(r);
        QVariantList& list = settings(imeiOf(r)).friends;
        const int at =
            indexOf(list, QStringLiteral("friendid"), partner.value(QStringLiteral("friendid")));
        // Only an existing friend can be changed, and an unknown friendid and a number validPhone
        // rejects get the same code. Both tests come before the write, so a refusal leaves the
        // entry as it was.
        if (at < 0 || !validPhone(partner.value(QStringLiteral("phone")).toString())) {
            return code(1);
        }
        list[at] = partner;
        return code(0);
    }

    QVariantMap deleteFriend(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        QVariantList& list = settings(imeiOf(r)).friends;
        const int at = indexOf(list, QStringLiteral("friendid"),
                               contextOf(r).value(QStringLiteral("friendid")));
        if (at < 0) {
            return code(1);
        }
        list.removeAt(at);
        return code(0);
    }

    // -1 when another terminal has the number, 0 when it is no mobile number, 1 when saved.
    QVariantMap editTel(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        const QString imei = imeiOf(r);
        const QString tel = contextOf(r).value(QStringLiteral("tel")).toString();
        // Decided by length alone: 10 characters give 0, 11 to 13 go on to the checks for
        // duplicates.
        if (tel.size() < 11 || tel.size() > 13) {
            return code(0);
        }
        for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it) {
            // Skips the terminal's own record, so saving the number it already has is no clash
            // with itself. The loop sees just the terminals that have a record by now; the seed's
            // taken numbers are tested after it.
            if (it.key() != imei && it->tel == tel) {
                return code(-1);
            }
        }
        if (m_taken.contains(tel)) {
            return code(-1);
        }
        settings(imei).tel = tel;
        return code(1);
    }

    QVariantMap bell(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        return {{QStringLiteral("pattern"), settings(imeiOf(r)).pattern}};
    }

    QVariantMap setBell(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        const int pattern = contextOf(r).value(QStringLiteral("pattern")).toInt();
        // The bell has patterns 1 to 3. A missing pattern reads as 0 and is refused, with the
        // stored one kept.
        if (pattern < 1 || pattern > 3) {
            return code(-1);
        }
        settings(imeiOf(r)).pattern = pattern;
        return code(1);
    }

    QVariantMap reminders(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        return listContext(settings(imeiOf(r)).reminders);
    }

    // 1 saved, 2 no room for another, -3 another reminder at that minute, -1 no such reminder.
    QVariantMap saveReminder(const QVariantMap& r, bool adding)
    {
        QMutexLocker lock(&m_mutex);
        QVariantMap reminder = contextOf(r);
        QVariantList& list = settings(imeiOf(r)).reminders;
        const QString id = reminder.value(QStringLiteral("id")).toString();
        // When adding, at is -1, so the loop below compares the new reminder with all entries.
        // When changing, at is the entry's own index, which the loop skips so that it may keep its
        // minute.
        const int at = adding ? -1 : indexOf(list, QStringLiteral("id"), id);
        if (!adding && at < 0) {
            return code(-1);
        }
        const QString minute = minuteOf(reminder);
        for (int i = 0; i < list.size(); ++i) {
            // This comes before the check for room, so a reminder at a used minute gets -3 even
            // when the list is full.
            if (i != at && minuteOf(list.at(i).toMap()) == minute) {
                return code(-3);
            }
        }
        if (adding) {
            // With a maximum of 3, the third reminder is saved and the fourth gets 2. Changing one
            // never meets this limit, as the list does not grow.
            if (list.size() >= m_maxReminders) {
                return code(2);
            }
            reminder.insert(QStringLiteral("id"), ++m_nextId);
            list.append(reminder);
        } else {
            // A change keeps the stored "context" whatever the request sends; the other fields are
            // taken from the request.
            reminder.insert(QStringLiteral("context"),
                            list.at(at).toMap().value(QStringLiteral("context")));
            list[at] = reminder;
        }
        return code(1);
    }

    QVariantMap deleteReminder(const QVariantMap& r)
    {
        QMutexLocker lock(&m_mutex);
        QVariantList& list = settings(imeiOf(r)).reminders;
        const int at =
            indexOf(list, QStringLiteral("id"), contextOf(r).value(QStringLiteral("id")));
        if (at < 0) {
            return code(-1);
        }
        list.removeAt(at);
        return code(1);
    }

private:
    static QString imeiOf(const QVariantMap& r)
    {
        return contextOf(r).value(QStringLiteral("imei")).toString();
    }

    // Cuts the time to its first 16 characters, after making a T and a space equal:
    // "2030-05-01T07:30:45" becomes "2030-05-01 07:30", so seconds do not tell two reminders
    // apart.
    static QString minuteOf(const QVariantMap& reminder)
    {
        return reminder.value(QStringLiteral("remind_time"))
            .toString()
            .replace(QLatin1Char('T'), QLatin1Char(' '))
            .left(16);
    }

    // Takes no lock itself: silence and changeSilence call it while they hold m_mutex, and locking
    // again would deadlock.
    QVariantMap silenceContext(const QString& imei)
    {
        const Settings& s = settings(imei);
        return {{QStringLiteral("imei"), imei},
                {QStringLiteral("mt_status"), s.status},
                {QStringLiteral("mt_silence"), s.silence}};
    }

    // type 0 adds the entry under a new id, 1 replaces the entry of its id, 2 removes it.
    bool change(QVariantList& list, int type, QVariantMap entry)
    {
        // An added entry needs no match, so at matters only for the other types. entry is passed
        // by value, so the new id goes into this copy and not into the caller's map.
        const int at = indexOf(list, QStringLiteral("id"), entry.value(QStringLiteral("id")));
        if (type == 0) {
            entry.insert(QStringLiteral("id"), ++m_nextId);
            list.append(entry);
            return true;
        }
        if (at < 0) {
            return false;
        }
        // Type 1 replaces the entry whole; every type other than 0 and 1 ends in the removal.
        if (type == 1) {
            list[at] = entry;
        } else {
            list.removeAt(at);
        }
        return true;
    }

    // A terminal's settings, made from the seed on first use.
    Settings& settings(const QString& imei)
    {
        // The caller must hold m_mutex and finish with the returned reference before releasing it,
        // as it points into m_settings. Any IMEI gets a record, an empty one too; nothing here
        // checks that such a terminal exists.
        auto it = m_settings.find(imei);
        if (it != m_settings.end()) {
            return *it;
        }
        Settings s;
        const QVariantMap phones = m_seed.value(QStringLiteral("phones")).toMap();
        for (const QString& list : kLists) {
            // Seeded phone entries get the IMEI but no phoneid of ours; savePhones gives ids when
            // a list is saved.
            s.phones.insert(list, withImei(phones.value(list).toList(), imei));
        }
        s.status = m_seed.value(QStringLiteral("status")).toMap();
        s.status.insert(QStringLiteral("IMEI"), imei);
        // The ids are drawn anew for each terminal, so two terminals seeded from the same rows
        // still have different ids. The last argument keeps the id's type: text for detach_id and
        // friendid, a number for the rest.
        s.silence = withIds(withImei(m_seed.value(QStringLiteral("silence")).toList(), imei),
                            QStringLiteral("id"), false);
        s.alarms = withIds(withImei(m_seed.value(QStringLiteral("alarms")).toList(), imei),
                           QStringLiteral("id"), false);
        s.detachs = withIds(withImei(m_seed.value(QStringLiteral("detachs")).toList(), imei),
                            QStringLiteral("detach_id"), true);
        s.reminders = withIds(withImei(m_seed.value(QStringLiteral("reminders")).toList(), imei),
                              QStringLiteral("id"), false);
        s.friends = withIds(withImei(m_seed.value(QStringLiteral("friends")).toList(), imei),
                            QStringLiteral("friendid"), true);
        s.pattern = m_seed.value(QStringLiteral("pattern")).toInt();
        return *m_settings.insert(imei, s);
    }

    // The list comes by value, so writing the IMEI into its entries leaves the seed template
    // unchanged for the next terminal.
    static QVariantList withImei(QVariantList list, const QString& imei)
    {
        for (QVariant& entry : list) {
            QVariantMap map = entry.toMap();
            map.insert(QStringLiteral("imei"), imei);
            entry = map;
        }
        return list;
    }

    QVariantList withIds(QVariantList list, const QString& key, bool asText)
    {
        for (QVariant& entry : list) {
            QVariantMap map = entry.toMap();
            // Counted up before use, so the first id is 101. An id already in the seed row is
            // overwritten.
            const qint64 id = ++m_nextId;
            map.insert(key, asText ? QVariant(QString::number(id)) : QVariant(id));
            entry = map;
        }
        return list;
    }

    QVariantMap m_seed;
    QSet<QString> m_taken;
    int m_maxReminders = 3;
    // Guards m_settings and m_nextId; m_seed, m_taken and m_maxReminders are only read once the
    // constructor is done.
    QMutex m_mutex;
    QMap<QString, Settings> m_settings;
    qint64 m_nextId = 100;
};

} // namespace

// The SeedData argument is unnamed because the settings come from the terminal_settings file
// alone.
HandlerTable terminalSettingsHandlers(const std::shared_ptr<SeedData>&)
{
    const LazyStore<SettingsStore> store([] {
        return std::make_shared<SettingsStore>(
            SeedFiles::load(QStringLiteral("terminal_settings")));
    });
    auto on = [store](QVariantMap (SettingsStore::*handler)(const QVariantMap&)) {
        return [store, handler](const QVariantMap& r) { return ((*store).*handler)(r); };
    };
    // Three of the phone lists have a read command of their own, so this binds the list's name
    // into the handler; reminder below does the same with the choice between adding (7/61) and
    // changing (7/60).
    auto list = [store](const QString& name) {
        return [store, name](const QVariantMap& r) { return store->phoneList(r, name); };
    };
    auto reminder = [store](bool adding) {
        return [store, adding](const QVariantMap& r) { return store->saveReminder(r, adding); };
    };
    return {
        {7, 5, on(&SettingsStore::phoneLists)},
        {7, 6, list(kLists.at(1))},
        {7, 7, list(kLists.at(2))},
        {7, 8, list(kLists.at(3))},
        {7, 14, on(&SettingsStore::savePhones)},
        {7, 15, on(&SettingsStore::savePhones)},
        {7, 16, on(&SettingsStore::savePhones)},
        {7, 17, on(&SettingsStore::savePhones)},
        {7, 19, on(&SettingsStore::handsFree)},
        {7, 49, on(&SettingsStore::counts)},
        {7, 25, on(&SettingsStore::silence)},
        {7, 26, on(&SettingsStore::changeSilence)},
        {7, 21, on(&SettingsStore::alarms)},
        {7, 22, on(&SettingsStore::changeAlarm)},
        {7, 34, on(&SettingsStore::listSwitch)},
        {7, 55, on(&SettingsStore::detachs)},
        {7, 54, on(&SettingsStore::addDetach)},
        {7, 56, on(&SettingsStore::updateDetach)},
        {7, 57, on(&SettingsStore::deleteDetach)},
        {7, 50, on(&SettingsStore::friends)},
        {7, 66, on(&SettingsStore::editFriend)},
        {7, 53, on(&SettingsStore::deleteFriend)},
        {7, 63, on(&SettingsStore::editTel)},
        {7, 67, on(&SettingsStore::bell)},
        {7, 58, on(&SettingsStore::setBell)},
        {7, 59, on(&SettingsStore::reminders)},
        {7, 61, reminder(true)},
        {7, 60, reminder(false)},
        {7, 62, on(&SettingsStore::deleteReminder)},
    };
}

} // namespace sandbox
