/*
 * Declares the records for a terminal's timed settings, in three shapes: a single entry, a reply
 * that holds a list of entries, and a parameter that holds one entry plus a type saying what to do
 * with it. Each record derives from TerminalRecord with itself as the argument and describes its
 * members through static fields() and children(). Optional members distinguish a nested record
 * that was not set from one holding default values.
 */
#pragma once
// Silent periods, alarms and their switches, drop-alert periods, watch reminders and watch
// partners: the entries and the request and result models of their settings pairs. Silent
// periods, alarms and reminders carry the service's id under "id".
#include "terminal/model/PhoneSettingModels.h"

class SilentModel : public TerminalRecord<SilentModel>
{
public:
    // Starts at 1, not invalid, so a new entry already has a number here before an id is assigned.
    // A caller cannot take a valid identity as proof that the entry came from the service.
    QVariant identity = qint64(1);
    // Both times start invalid, unlike the numbers with defaults, so they have to be filled in for
    // a complete period.
    QVariant time_begin;
    QVariant time_end;
    QVariant limiter = qint64(1);
    QVariant sort = qint64(1);
    QString imei;
    QString day;

    static std::span<const RecordField<SilentModel>> fields();
    static std::span<const ChildField<SilentModel>> children() { return noChildren(); }
};

class AlarmModel : public TerminalRecord<AlarmModel>
{
public:
    QVariant identity = qint64(1);
    QVariant sort = qint64(1);
    QVariant limiter = qint64(1);
    // The only number of an alarm without a default; a new alarm has no time until one is
    // assigned.
    QVariant alarm_time;
    QString day;
    QString imei;
    QString ring = QStringLiteral("");

    static std::span<const RecordField<AlarmModel>> fields();
    static std::span<const ChildField<AlarmModel>> children() { return noChildren(); }
};

class SilentSettingResultModel : public TerminalRecord<SilentSettingResultModel>
{
public:
    std::optional<PhoneSettingStatusModel> mt_status;
    // An unset list and an empty one are different states, so test the optional before reading it.
    std::optional<QList<SilentModel>> mt_silence;
    QString imei;

    static std::span<const RecordField<SilentSettingResultModel>> fields();
    static std::span<const ChildField<SilentSettingResultModel>> children();
};

class AlarmSettingResultModel : public TerminalRecord<AlarmSettingResultModel>
{
public:
    std::optional<PhoneSettingStatusModel> mt_status;
    std::optional<QList<AlarmModel>> mt_alarm;
    QString imei;

    static std::span<const RecordField<AlarmSettingResultModel>> fields();
    static std::span<const ChildField<AlarmSettingResultModel>> children();
};

class SilentSettingUploadModel : public TerminalRecord<SilentSettingUploadModel>
{
public:
    std::optional<SilentModel> mt_silence;
    // Present from the start with default switches, while mt_silence is absent until assigned.
    // Code that wants no status has to reset it explicitly.
    std::optional<PhoneSettingStatusHandsFree> status = PhoneSettingStatusHandsFree();
    QVariant type; // 0 add, 1 change, 2 delete

    static std::span<const RecordField<SilentSettingUploadModel>> fields();
    static std::span<const ChildField<SilentSettingUploadModel>> children();
};

class AddAlarmParamModel : public TerminalRecord<AddAlarmParamModel>
{
public:
    QVariant type; // 0 add, 1 change, 2 delete
    // Absent until assigned, so setting only the type leaves the parameter without an alarm.
    std::optional<AlarmModel> mt_alarm;

    static std::span<const RecordField<AddAlarmParamModel>> fields();
    static std::span<const ChildField<AddAlarmParamModel>> children();
};

// The switch for a whole list on one terminal: it names no single entry, and the enclosing
// parameter's type picks the list.
class EditAlarmOrSilentStatusModel : public TerminalRecord<EditAlarmOrSilentStatusModel>
{
public:
    QString imei;
    QVariant limiter;

    static std::span<const RecordField<EditAlarmOrSilentStatusModel>> fields();
    static std::span<const ChildField<EditAlarmOrSilentStatusModel>> children()
    {
        return noChildren();
    }
};

class EditAlarmOrSilentStatusParamModel : public TerminalRecord<EditAlarmOrSilentStatusParamModel>
{
public:
    QVariant type; // 0 the alarm list, 1 the silent-period list
    // Created along with the parameter, so imei and limiter can be set through it directly,
    // without assigning a record first.
    std::optional<EditAlarmOrSilentStatusModel> mt_status_alarm_silence =
        EditAlarmOrSilentStatusModel();

    static std::span<const RecordField<EditAlarmOrSilentStatusParamModel>> fields();
    static std::span<const ChildField<EditAlarmOrSilentStatusParamModel>> children();
};

class DropAlertPeriodModel : public TerminalRecord<DropAlertPeriodModel>
{
public:
    QString imei;
    // The period's id is text under its own name, unlike the numeric identity of the silent
    // periods and alarms.
    QString detach_id;
    QString week;
    QString begin_time;
    QString end_time;
    // Invalid until set, so "not set" stays distinct from a 0.
    QVariant is_open;

    static std::span<const RecordField<DropAlertPeriodModel>> fields();
    static std::span<const ChildField<DropAlertPeriodModel>> children() { return noChildren(); }
};

class WatchReminderModel : public TerminalRecord<WatchReminderModel>
{
public:
    // No default here: a new reminder's id is invalid until assigned, where a new alarm's is 1.
    QVariant identity;
    QString imei;
    QString context_; // the reminder's words, "context" on the wire
    QString remind_time() const { return m_remind_time; }
    // A date and a time joined by "T" are kept with a space between them.
    void setRemind_time(const QString& value);

    static std::span<const RecordField<WatchReminderModel>> fields();
    static std::span<const ChildField<WatchReminderModel>> children() { return noChildren(); }

private:
    // Private so that writes from outside go through setRemind_time; the text held here therefore
    // has no "T" in it.
    QString m_remind_time;
};

class WatchPartnerModel : public TerminalRecord<WatchPartnerModel>
{
public:
    // Text, like the other members, and exchanged as "friendid", not "id".
    QString friendid;
    QString phone;
    QString relation;
    QString imei;

    static std::span<const RecordField<WatchPartnerModel>> fields();
    static std::span<const ChildField<WatchPartnerModel>> children() { return noChildren(); }
};
