#include "terminal/net/TerminalSettingsReadBacks.h"

#include "terminal/net/TerminalSettingsRequests.h"
#include "write/PressJournal.h"
#include "write/ReadBacks.h"
#include "write/WriteSubject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
using Held = std::function<void(const std::optional<QString>& held)>;

const QStringList kPhoneLists = {QStringLiteral("mt_family"), QStringLiteral("mt_white"),
                                 QStringLiteral("mt_exigent"), QStringLiteral("mt_stmonitor")};
const QString kCallIn = QStringLiteral("callin");
const QString kHandsFree = QStringLiteral("hf");
const QString kSwitch = QStringLiteral("switch");

// A number as the service keeps it, however it travelled ("1", 1, 1.0); text that is no number
// stays as it is; nothing is empty.
QString numberText(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    bool ok = false;
    const qint64 whole = value.toLongLong(&ok);
    if (ok) {
        return QString::number(whole);
    }
    const double real = value.toDouble(&ok);
    if (ok && std::isfinite(real) && real == std::floor(real)) {
        return QString::number(qint64(real));
    }
    return value.toString();
}

QString compact(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Rows in a fixed order: where the service puts them tells nothing of what it holds.
QJsonArray sortedRows(QList<QJsonArray> rows)
{
    std::sort(rows.begin(), rows.end(),
              [](const QJsonArray& a, const QJsonArray& b) { return compact(a) < compact(b); });
    QJsonArray out;
    for (const QJsonArray& row : std::as_const(rows)) {
        out.append(row);
    }
    return out;
}

// The numbers of a phone list; the rows that hold none ("-1" is the older screen's add row)
// are no part of it, nor the ids the service makes anew at each save.
QJsonArray phoneRows(const QList<PhoneModel>& list)
{
    QList<QJsonArray> rows;
    for (const PhoneModel& entry : list) {
        if (entry.tel.isEmpty() || entry.tel == QStringLiteral("-1")) {
            continue;
        }
        rows.append(QJsonArray{numberText(entry.sort), entry.tel, entry.phonename,
                               numberText(entry.status)});
    }
    return sortedRows(rows);
}

// The requests of a press to the terminal's settings, one command pair at a time.
struct Sent {
    int command2 = 0;
    QVariantMap context;
};

QList<Sent> sentOf(const QList<QVariantMap>& requests)
{
    QList<Sent> sent;
    for (const QVariantMap& request : requests) {
        if (request.value(QStringLiteral("command")).toInt() == 7) {
            sent.append({request.value(QStringLiteral("command2")).toInt(),
                         request.value(QStringLiteral("context")).toMap()});
        }
    }
    return sent;
}

// The newest press to subject that sets its state, as the journal holds it: what a read of a
// thing several presses write in parts (the lists, the partners) is compared with.
QJsonObject newestAsked(const QString& subject)
{
    const QList<PressJournal::Entry> entries = PressJournal::shared().entries();
    const PressJournal::Entry* newest = nullptr;
    for (const PressJournal::Entry& entry : entries) {
        if (entry.subject == subject && entry.kind == PressJournal::Kind::State &&
            (!newest || entry.order > newest->order)) {
            newest = &entry;
        }
    }
    return newest ? QJsonDocument::fromJson(newest->asked.toUtf8()).object() : QJsonObject();
}

// Of what a read shows, the parts the newest press to subject set (a part it set and the read
// lacks shows as null): the other parts are other presses' business.
QString partsOfNewest(const QJsonObject& shown, const QString& subject)
{
    const QJsonObject newest = newestAsked(subject);
    QJsonObject parts;
    for (auto it = newest.constBegin(); it != newest.constEnd(); ++it) {
        parts.insert(it.key(), shown.value(it.key()));
    }
    return compact(parts);
}

// --- The phone lists and the two switches: "terminal:<imei>:phones" ---

QString phonesAsked(const QList<Sent>& sent)
{
    QJsonObject state;
    for (const Sent& request : sent) {
        if (request.command2 >= 14 && request.command2 <= 17) {
            // A list save carries its list, the card's all-lists save every list and both
            // switches (an empty switch is none it sets).
            for (const QString& list : kPhoneLists) {
                const QVariant rows = request.context.value(list);
                if (rows.typeId() == QMetaType::QVariantList) {
                    state.insert(list, phoneRows(PhoneModel::listFromReply(rows).value_or(
                                           QList<PhoneModel>())));
                }
            }
            const QString callIn = numberText(
                request.context.value(QStringLiteral("mt_status_callin")).toMap().value(kCallIn));
            const QString handsFree = numberText(
                request.context.value(QStringLiteral("mt_status_hf")).toMap().value(kHandsFree));
            if (!callIn.isEmpty()) {
                state.insert(kCallIn, callIn);
            }
            if (!handsFree.isEmpty()) {
                state.insert(kHandsFree, handsFree);
            }
        } else if (request.command2 == 19) {
            const QString handsFree = numberText(request.context.value(kHandsFree));
            if (!handsFree.isEmpty()) {
                state.insert(kHandsFree, handsFree);
            }
        }
    }
    return state.isEmpty() ? QString() : compact(state);
}

void readPhones(const QString& subject, const QString& imei, Held held)
{
    // The family list's read answers every list and both switches in one dictionary.
    TerminalSettingsRequests::requestFamilyPhoneNumberWithImei(
        nullptr, imei, [subject, held](const Result<PhoneSettingResultModel>& result) {
            if (result.failed() || !result.value) {
                held(std::nullopt);
                return;
            }
            const PhoneSettingResultModel& lists = *result.value;
            const PhoneSettingStatusModel status =
                lists.mt_status.value_or(PhoneSettingStatusModel());
            const QJsonObject shown{
                {kPhoneLists.at(0), phoneRows(lists.mt_family.value_or(QList<PhoneModel>()))},
                {kPhoneLists.at(1), phoneRows(lists.mt_white.value_or(QList<PhoneModel>()))},
                {kPhoneLists.at(2), phoneRows(lists.mt_exigent.value_or(QList<PhoneModel>()))},
                {kPhoneLists.at(3), phoneRows(lists.mt_stmonitor.value_or(QList<PhoneModel>()))},
                {kCallIn, numberText(status.callin)},
                {kHandsFree, numberText(status.hf)}};
            held(partsOfNewest(shown, subject));
        });
}

// --- Silent periods and alarms: "terminal:<imei>:silence:<id>", "...:alarm:<id>", and
// "...:switch" for the whole list ---

QString periodText(const SilentModel& period)
{
    return compact(QJsonArray{numberText(period.time_begin), numberText(period.time_end),
                              period.day, numberText(period.limiter)});
}

QString alarmText(const AlarmModel& alarm)
{
    return compact(QJsonArray{numberText(alarm.alarm_time), alarm.day, numberText(alarm.limiter)});
}

bool isId(const QVariant& identity, const QString& id)
{
    return !id.isEmpty() && (identity.toString() == id || numberText(identity) == id);
}

// A change of an entry (type 1), or the whole list's switch.
QString periodAsked(const QList<Sent>& sent, int change, const QString& entryKey, bool whole)
{
    QString asked;
    for (const Sent& request : sent) {
        if (whole && request.command2 == 34) {
            asked = numberText(request.context.value(QStringLiteral("mt_status_alarm_silence"))
                                   .toMap()
                                   .value(QStringLiteral("limiter")));
        } else if (!whole && request.command2 == change &&
                   numberText(request.context.value(QStringLiteral("type"))) ==
                       QStringLiteral("1")) {
            const QVariant entry = request.context.value(entryKey);
            asked = change == 26 ? periodText(SilentModel::fromReply(entry))
                                 : alarmText(AlarmModel::fromReply(entry));
        }
    }
    return asked;
}

void readSilence(const QString& imei, const QString& id, Held held)
{
    TerminalSettingsRequests::requestSilenceConfigInfoWithImei(
        nullptr, imei,
        [id, held](const Result<SilentSettingResultModel>& result) {
            if (result.failed() || !result.value) {
                held(std::nullopt);
                return;
            }
            if (id == kSwitch) {
                const auto status = result.value->mt_status;
                held(status ? std::optional(numberText(status->limiter_silence)) : std::nullopt);
                return;
            }
            for (const SilentModel& period :
                 result.value->mt_silence.value_or(QList<SilentModel>())) {
                if (isId(period.identity, id)) {
                    held(periodText(period));
                    return;
                }
            }
            // Gone (deleted since): no change of it can be what the service holds.
            held(std::nullopt);
        },
        true);
}

void readAlarm(const QString& imei, const QString& id, Held held)
{
    TerminalSettingsRequests::requestAlarmConfigInfoWithImei(
        nullptr, imei,
        [id, held](const Result<AlarmSettingResultModel>& result) {
            if (result.failed() || !result.value) {
                held(std::nullopt);
                return;
            }
            if (id == kSwitch) {
                const auto status = result.value->mt_status;
                held(status ? std::optional(numberText(status->limiter_alarm)) : std::nullopt);
                return;
            }
            for (const AlarmModel& alarm : result.value->mt_alarm.value_or(QList<AlarmModel>())) {
                if (isId(alarm.identity, id)) {
                    held(alarmText(alarm));
                    return;
                }
            }
            held(std::nullopt);
        },
        true);
}

// --- Drop-alert periods: "terminal:<imei>:drop:<id>" ---

QString dropText(const DropAlertPeriodModel& period)
{
    return compact(QJsonArray{numberText(period.begin_time), numberText(period.end_time),
                              period.week, numberText(period.is_open)});
}

QString dropAsked(const QList<Sent>& sent)
{
    QString asked;
    for (const Sent& request : sent) {
        if (request.command2 == 56) {
            asked = dropText(DropAlertPeriodModel::fromReply(request.context));
        }
    }
    return asked;
}

void readDrop(const QString& imei, const QString& id, Held held)
{
    TerminalSettingsRequests::requestDropConfigInfoWithImei(
        nullptr, imei,
        [id, held](const Result<QList<DropAlertPeriodModel>>& result) {
            if (result.failed() || !result.value) {
                held(std::nullopt);
                return;
            }
            for (const DropAlertPeriodModel& period : *result.value) {
                if (isId(period.detach_id, id)) {
                    held(dropText(period));
                    return;
                }
            }
            held(std::nullopt);
        },
        true);
}

// --- Reminders: "terminal:<imei>:reminder:<id>" ---

// The service keeps one reminder a minute: the minute is what a change sets.
QString reminderText(const WatchReminderModel& reminder)
{
    QString time = reminder.remind_time();
    time.replace(QLatin1Char('T'), QLatin1Char(' '));
    return time.left(16);
}

QString reminderAsked(const QList<Sent>& sent)
{
    QString asked;
    for (const Sent& request : sent) {
        if (request.command2 == 60) {
            asked = reminderText(WatchReminderModel::fromReply(request.context));
        }
    }
    return asked;
}

void readReminder(const QString& imei, const QString& id, Held held)
{
    TerminalSettingsRequests::getCNetGetWatchAlertListWithImei(
        nullptr, imei, [id, held](const Result<QList<WatchReminderModel>>& result) {
            if (result.failed() || !result.value) {
                held(std::nullopt);
                return;
            }
            for (const WatchReminderModel& reminder : *result.value) {
                if (isId(reminder.identity, id)) {
                    held(reminderText(reminder));
                    return;
                }
            }
            held(std::nullopt);
        });
}

// --- The ring mode and the terminal's number: "terminal:<imei>:bell", "terminal:<imei>:tel" ---

QString valueAsked(const QList<Sent>& sent, int command2, const QString& key)
{
    QString asked;
    for (const Sent& request : sent) {
        if (request.command2 == command2) {
            asked = numberText(request.context.value(key));
        }
    }
    return asked;
}

void readBell(const QString& imei, Held held)
{
    TerminalSettingsRequests::getCNetWatchBellPatternWithImei(
        nullptr, imei, [held](const Result<QString>& result) {
            held(result.failed() || !result.value ? std::nullopt
                                                  : std::optional(numberText(*result.value)));
        });
}

// The number as the terminals' list shows it, "+86..." without its "+".
QString telText(QString tel)
{
    tel = tel.trimmed();
    if (tel.startsWith(QLatin1Char('+'))) {
        tel.remove(0, 1);
    }
    return numberText(tel);
}

// The identity's terminal list shows each terminal's number (the settings are opened with it).
void readTel(const QString& imei, Held held)
{
    TerminalSettingsRequests::parentGetChildImeiWithBlock(
        nullptr,
        [imei, held](const Result<ChildTerminalsModel>& result) {
            if (result.failed() || !result.value) {
                held(std::nullopt);
                return;
            }
            for (const TerminalRowModel& row :
                 result.value->allTerminalSelResult.value_or(QList<TerminalRowModel>())) {
                if (row.imei == imei) {
                    held(telText(row.tel));
                    return;
                }
            }
            // A terminal the identity's list does not show: nothing shows the number it holds,
            // so the newest number goes again at each read while an older one may land (the
            // same number sent again changes nothing).
            held(QString());
        },
        true);
}

// --- The partners: "terminal:<imei>:partners" ---

// Each partner's number and name, by its id: a save sends every partner the page shows.
QJsonObject partnersOf(const QList<WatchPartnerModel>& partners)
{
    QJsonObject shown;
    for (const WatchPartnerModel& partner : partners) {
        shown.insert(partner.friendid, QJsonArray{partner.phone, partner.relation});
    }
    return shown;
}

QString partnersAsked(const QList<Sent>& sent)
{
    QList<WatchPartnerModel> partners;
    for (const Sent& request : sent) {
        if (request.command2 == 66) {
            partners.append(WatchPartnerModel::fromReply(request.context));
        }
    }
    return partners.isEmpty() ? QString() : compact(partnersOf(partners));
}

void readPartners(const QString& subject, const QString& imei, Held held)
{
    TerminalSettingsRequests::getFriendsTelWithIMEI(
        nullptr, imei, [subject, held](const Result<QList<WatchPartnerModel>>& result) {
            if (result.failed() || !result.value) {
                held(std::nullopt);
                return;
            }
            held(partsOfNewest(partnersOf(*result.value), subject));
        });
}

// The read of a subject's kind; parts: "terminal", the IMEI, the kind, and the entry's id.
void readBack(const QStringList& parts, Held held)
{
    const QString subject = parts.join(QLatin1Char(':'));
    const QString imei = parts.value(1);
    const QString kind = parts.value(2);
    const QString id = parts.value(3);
    // No overlay and no alert: no screen asked for it.
    const TerminalSettingsRequests::Unseen unseen;
    if (kind == QLatin1String("phones")) {
        readPhones(subject, imei, std::move(held));
    } else if (kind == QLatin1String("silence")) {
        readSilence(imei, id, std::move(held));
    } else if (kind == QLatin1String("alarm")) {
        readAlarm(imei, id, std::move(held));
    } else if (kind == QLatin1String("drop")) {
        readDrop(imei, id, std::move(held));
    } else if (kind == QLatin1String("reminder")) {
        readReminder(imei, id, std::move(held));
    } else if (kind == QLatin1String("bell")) {
        readBell(imei, std::move(held));
    } else if (kind == QLatin1String("tel")) {
        readTel(imei, std::move(held));
    } else if (kind == QLatin1String("partners")) {
        readPartners(subject, imei, std::move(held));
    } else {
        held(std::nullopt);
    }
}

QString askedOf(const QStringList& parts, const QList<QVariantMap>& requests)
{
    if (parts.value(0) != QLatin1String("terminal") || parts.size() < 3) {
        return {};
    }
    const QString kind = parts.at(2);
    const QString id = parts.value(3);
    const QList<Sent> sent = sentOf(requests);
    if (parts.size() == 3) {
        if (kind == QLatin1String("phones")) {
            return phonesAsked(sent);
        }
        if (kind == QLatin1String("bell")) {
            return valueAsked(sent, 58, QStringLiteral("pattern"));
        }
        if (kind == QLatin1String("tel")) {
            return valueAsked(sent, 63, QStringLiteral("tel"));
        }
        if (kind == QLatin1String("partners")) {
            return partnersAsked(sent);
        }
        return {};
    }
    if (parts.size() != 4 || id.isEmpty() || id == QLatin1String("new")) {
        return {};
    }
    if (kind == QLatin1String("silence")) {
        return periodAsked(sent, 26, QStringLiteral("mt_silence"), id == kSwitch);
    }
    if (kind == QLatin1String("alarm")) {
        return periodAsked(sent, 22, QStringLiteral("mt_alarm"), id == kSwitch);
    }
    if (kind == QLatin1String("drop")) {
        return dropAsked(sent);
    }
    if (kind == QLatin1String("reminder")) {
        return reminderAsked(sent);
    }
    return {};
}
} // namespace

void TerminalSettingsReadBacks::add()
{
    for (const char* pattern : {"terminal:*:phones", "terminal:*:bell", "terminal:*:tel",
                                "terminal:*:partners", "terminal:*:silence:*", "terminal:*:alarm:*",
                                "terminal:*:drop:*", "terminal:*:reminder:*"}) {
        ReadBacks::add({QString::fromLatin1(pattern), askedOf, readBack});
    }
}
