/*
 * Supplies the key tables that TerminalRecord walks to fill a phone model from a reply and to
 * write it back as a request context, and builds the archive round trip from those same two
 * directions. An archive is the encoded context(), and fromArchive() passes the decoded map to
 * fromReply(), so a member survives archiving only if it has a row in its table. The models with
 * lists add child tables, whose entries recurse into the tables of the models they hold. The
 * tables are function-local statics because the methods return spans that do not own them.
 */
#include "terminal/model/PhoneSettingModels.h"

#include "platform/Archive.h"

#include <array>

namespace
{
// Archived models keep every field under its own name, exactly as the context has it.
template <class Model> QByteArray archiveOf(const Model& model)
{
    return Archive::encode(model.context());
}

template <class Model> Model unarchive(const QByteArray& data)
{
    // When nothing could be decoded, the invalid QVariant passed on is not a map, so fromReply
    // gives the model's initial values and the caller sees no error.
    const auto map = Archive::decode(data);
    return Model::fromReply(map ? QVariant(*map) : QVariant());
}
} // namespace

PhoneModel PhoneModel::phoneModelWithImei(const QString& imei, int sort, bool identity)
{
    PhoneModel model;
    // The casts store a qint64 in the QVariant, so identity goes out as the number 1 or 0 and not
    // as a boolean. The status is left invalid and is therefore missing from the context.
    model.sort = qint64(sort);
    model.identity = qint64(identity ? 1 : 0);
    model.imei = imei;
    return model;
}

QByteArray PhoneModel::archive() const
{
    return archiveOf(*this);
}

PhoneModel PhoneModel::fromArchive(const QByteArray& data)
{
    return unarchive<PhoneModel>(data);
}

std::span<const RecordField<PhoneModel>> PhoneModel::fields()
{
    using M = PhoneModel;
    // The macros turn the member name into the key, for requests and archives alike. Renaming a
    // member changes the wire key and makes archives written before the rename lose that field.
    static const std::array table = {
        TERMINAL_NUMBER(M, sort),   TERMINAL_NUMBER(M, identity), TERMINAL_TEXT(M, imei),
        TERMINAL_TEXT(M, tel),      TERMINAL_TEXT(M, phoneid),    TERMINAL_TEXT(M, phonename),
        TERMINAL_NUMBER(M, status),
    };
    return table;
}

QByteArray PhoneSettingStatusModel::archive() const
{
    return archiveOf(*this);
}

PhoneSettingStatusModel PhoneSettingStatusModel::fromArchive(const QByteArray& data)
{
    return unarchive<PhoneSettingStatusModel>(data);
}

std::span<const RecordField<PhoneSettingStatusModel>> PhoneSettingStatusModel::fields()
{
    using M = PhoneSettingStatusModel;
    // The key IMEI is a number in capitals here, while the other phone models carry a text under
    // imei. Map lookups are case-sensitive, so the two are not interchangeable.
    static const std::array table = {
        TERMINAL_NUMBER(M, limiter_alarm),
        TERMINAL_NUMBER(M, voice),
        TERMINAL_NUMBER(M, limiter_silence),
        TERMINAL_NUMBER(M, IMEI),
        TERMINAL_NUMBER(M, hf),
        TERMINAL_NUMBER(M, sms_center),
        TERMINAL_TEXT(M, ring),
        TERMINAL_NUMBER(M, hb),
        TERMINAL_NUMBER(M, callin),
        TERMINAL_NUMBER(M, position_time),
        TERMINAL_NUMBER(M, position),
        TERMINAL_NUMBER(M, bat),
        TERMINAL_NUMBER(M, status),
        TERMINAL_TEXT(M, last_heart_beat),
    };
    return table;
}

std::span<const RecordField<PhoneSettingStatusHandsFree>> PhoneSettingStatusHandsFree::fields()
{
    using M = PhoneSettingStatusHandsFree;
    static const std::array table = {TERMINAL_TEXT(M, imei), TERMINAL_NUMBER(M, hf)};
    return table;
}

std::span<const RecordField<PhoneSettingStatusCallIn>> PhoneSettingStatusCallIn::fields()
{
    using M = PhoneSettingStatusCallIn;
    static const std::array table = {TERMINAL_TEXT(M, imei), TERMINAL_NUMBER(M, callin)};
    return table;
}

std::span<const RecordField<PhoneSettingUploadModel>> PhoneSettingUploadModel::fields()
{
    using M = PhoneSettingUploadModel;
    static const std::array table = {TERMINAL_TEXT(M, imei)};
    return table;
}

std::span<const ChildField<PhoneSettingUploadModel>> PhoneSettingUploadModel::children()
{
    using M = PhoneSettingUploadModel;
    // A list that was never set is left out of the upload, while one set to an empty list goes out
    // as an empty array.
    static const std::array table = {
        many<PhoneModel, &M::mt_family>("mt_family"),
        many<PhoneModel, &M::mt_white>("mt_white"),
        many<PhoneModel, &M::mt_exigent>("mt_exigent"),
        many<PhoneModel, &M::mt_stmonitor>("mt_stmonitor"),
        one<PhoneSettingStatusCallIn, &M::mt_status_callin>("mt_status_callin"),
        one<PhoneSettingStatusHandsFree, &M::mt_status_hf>("mt_status_hf"),
    };
    return table;
}

QByteArray PhoneSettingResultModel::archive() const
{
    return archiveOf(*this);
}

PhoneSettingResultModel PhoneSettingResultModel::fromArchive(const QByteArray& data)
{
    return unarchive<PhoneSettingResultModel>(data);
}

std::span<const RecordField<PhoneSettingResultModel>> PhoneSettingResultModel::fields()
{
    using M = PhoneSettingResultModel;
    static const std::array table = {TERMINAL_TEXT(M, imei)};
    return table;
}

std::span<const ChildField<PhoneSettingResultModel>> PhoneSettingResultModel::children()
{
    using M = PhoneSettingResultModel;
    // Unlike the upload's two switches, mt_status has no initial value: unless the reply holds a
    // dictionary there, it stays unset and context() omits it.
    static const std::array table = {
        many<PhoneModel, &M::mt_family>("mt_family"),
        many<PhoneModel, &M::mt_white>("mt_white"),
        many<PhoneModel, &M::mt_exigent>("mt_exigent"),
        many<PhoneModel, &M::mt_stmonitor>("mt_stmonitor"),
        one<PhoneSettingStatusModel, &M::mt_status>("mt_status"),
    };
    return table;
}

std::span<const RecordField<PhoneListSettingModel>> PhoneListSettingModel::fields()
{
    using M = PhoneListSettingModel;
    // A count missing from the reply stays an invalid QVariant, which differs from a reported 0.
    static const std::array table = {
        TERMINAL_NUMBER(M, family_count),  TERMINAL_NUMBER(M, status),
        TERMINAL_NUMBER(M, white_count),   TERMINAL_NUMBER(M, exigent_count),
        TERMINAL_NUMBER(M, monitor_count),
    };
    return table;
}
