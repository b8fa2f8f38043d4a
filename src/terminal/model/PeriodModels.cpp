/*
 * Lists which members of the period, alarm, reminder and partner models are exchanged, and under
 * which keys. Plain values go in fields() and nested records in children(), where one marks a
 * single record and many a list. Members and entries are matched by hand, so adding or renaming a
 * member means changing its table too. Each table is a function-local static, because the returned
 * span refers to the array without owning it.
 */
#include "terminal/model/PeriodModels.h"

#include <array>

std::span<const RecordField<SilentModel>> SilentModel::fields()
{
    using M = SilentModel;
    // The _AS form names the key separately, since identity is exchanged as "id"; the other
    // entries use the member's own name.
    static const std::array table = {
        TERMINAL_NUMBER_AS(M, "id", identity),
        TERMINAL_NUMBER(M, time_begin),
        TERMINAL_NUMBER(M, time_end),
        TERMINAL_NUMBER(M, limiter),
        TERMINAL_NUMBER(M, sort),
        TERMINAL_TEXT(M, imei),
        TERMINAL_TEXT(M, day),
    };
    return table;
}

std::span<const RecordField<AlarmModel>> AlarmModel::fields()
{
    using M = AlarmModel;
    // alarm_time is a number here, whereas a reminder's remind_time is text.
    static const std::array table = {
        TERMINAL_NUMBER_AS(M, "id", identity),
        TERMINAL_NUMBER(M, sort),
        TERMINAL_NUMBER(M, limiter),
        TERMINAL_NUMBER(M, alarm_time),
        TERMINAL_TEXT(M, day),
        TERMINAL_TEXT(M, imei),
        TERMINAL_TEXT(M, ring),
    };
    return table;
}

std::span<const RecordField<SilentSettingResultModel>> SilentSettingResultModel::fields()
{
    using M = SilentSettingResultModel;
    static const std::array table = {TERMINAL_TEXT(M, imei)};
    return table;
}

std::span<const ChildField<SilentSettingResultModel>> SilentSettingResultModel::children()
{
    using M = SilentSettingResultModel;
    // The reply holds a list of silent periods; the upload model further down uses the same key
    // for a single one.
    static const std::array table = {
        one<PhoneSettingStatusModel, &M::mt_status>("mt_status"),
        many<SilentModel, &M::mt_silence>("mt_silence"),
    };
    return table;
}

std::span<const RecordField<AlarmSettingResultModel>> AlarmSettingResultModel::fields()
{
    using M = AlarmSettingResultModel;
    static const std::array table = {TERMINAL_TEXT(M, imei)};
    return table;
}

std::span<const ChildField<AlarmSettingResultModel>> AlarmSettingResultModel::children()
{
    using M = AlarmSettingResultModel;
    static const std::array table = {
        one<PhoneSettingStatusModel, &M::mt_status>("mt_status"),
        many<AlarmModel, &M::mt_alarm>("mt_alarm"),
    };
    return table;
}

std::span<const RecordField<SilentSettingUploadModel>> SilentSettingUploadModel::fields()
{
    using M = SilentSettingUploadModel;
    static const std::array table = {TERMINAL_NUMBER(M, type)};
    return table;
}

std::span<const ChildField<SilentSettingUploadModel>> SilentSettingUploadModel::children()
{
    using M = SilentSettingUploadModel;
    // The switches travel under "status" here and have another type than the "mt_status" record of
    // the reply, so the two are not interchangeable.
    static const std::array table = {
        one<SilentModel, &M::mt_silence>("mt_silence"),
        one<PhoneSettingStatusHandsFree, &M::status>("status"),
    };
    return table;
}

std::span<const RecordField<AddAlarmParamModel>> AddAlarmParamModel::fields()
{
    using M = AddAlarmParamModel;
    static const std::array table = {TERMINAL_NUMBER(M, type)};
    return table;
}

std::span<const ChildField<AddAlarmParamModel>> AddAlarmParamModel::children()
{
    using M = AddAlarmParamModel;
    // A single alarm, while the reply's "mt_alarm" is a list.
    static const std::array table = {one<AlarmModel, &M::mt_alarm>("mt_alarm")};
    return table;
}

std::span<const RecordField<EditAlarmOrSilentStatusModel>> EditAlarmOrSilentStatusModel::fields()
{
    using M = EditAlarmOrSilentStatusModel;
    // The array's type is deduced from its entries, so text and number entries must share one
    // RecordField type.
    static const std::array table = {TERMINAL_TEXT(M, imei), TERMINAL_NUMBER(M, limiter)};
    return table;
}

std::span<const RecordField<EditAlarmOrSilentStatusParamModel>>
EditAlarmOrSilentStatusParamModel::fields()
{
    using M = EditAlarmOrSilentStatusParamModel;
    // This type selects which list the nested switch record applies to, so it stays outside that
    // record.
    static const std::array table = {TERMINAL_NUMBER(M, type)};
    return table;
}

std::span<const ChildField<EditAlarmOrSilentStatusParamModel>>
EditAlarmOrSilentStatusParamModel::children()
{
    using M = EditAlarmOrSilentStatusParamModel;
    static const std::array table = {
        one<EditAlarmOrSilentStatusModel, &M::mt_status_alarm_silence>("mt_status_alarm_silence"),
    };
    return table;
}

std::span<const RecordField<DropAlertPeriodModel>> DropAlertPeriodModel::fields()
{
    using M = DropAlertPeriodModel;
    // is_open is the one number in this table; the times and the week are text, and the id keeps
    // its own key, detach_id, instead of "id".
    static const std::array table = {
        TERMINAL_TEXT(M, imei),       TERMINAL_TEXT(M, detach_id), TERMINAL_TEXT(M, week),
        TERMINAL_TEXT(M, begin_time), TERMINAL_TEXT(M, end_time),  TERMINAL_NUMBER(M, is_open),
    };
    return table;
}

// Replaces every "T" in the value, not just the first, so a value ending in "T07:30" is kept
// ending in " 07:30". A value that already has the space passes through unchanged, so setting it
// twice does no harm.
void WatchReminderModel::setRemind_time(const QString& value)
{
    m_remind_time = value;
    if (!m_remind_time.isNull()) {
        m_remind_time.replace(QLatin1Char('T'), QLatin1Char(' '));
    }
}

std::span<const RecordField<WatchReminderModel>> WatchReminderModel::fields()
{
    using M = WatchReminderModel;
    // remind_time is registered with its getter and setter, so a value stored through this table
    // gets the same "T" replacement as one set in code. context_ is spelled out because its key
    // lacks the trailing underscore.
    static const std::array table = {
        TERMINAL_NUMBER_AS(M, "id", identity),
        TERMINAL_TEXT(M, imei),
        RecordField<M>::text("remind_time", &M::remind_time, &M::setRemind_time),
        RecordField<M>::text("context", &M::template textOf<&M::context_>,
                             &M::template setTextOf<&M::context_>),
    };
    return table;
}

std::span<const RecordField<WatchPartnerModel>> WatchPartnerModel::fields()
{
    using M = WatchPartnerModel;
    // All four values are text, the friend id and phone number included, so leading zeros or a
    // plus sign survive.
    static const std::array table = {
        TERMINAL_TEXT(M, friendid),
        TERMINAL_TEXT(M, phone),
        TERMINAL_TEXT(M, relation),
        TERMINAL_TEXT(M, imei),
    };
    return table;
}
