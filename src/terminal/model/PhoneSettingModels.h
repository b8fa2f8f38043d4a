#pragma once
// The phone lists of a terminal and the models their requests carry: one entry (PhoneModel),
// the switches the service reports (PhoneSettingStatusModel), the hands-free and incoming-call
// switches, the 7/14 to 7/17 upload, the older screen's 7/5 reply and the 7/49 counts. The
// entry, the status and the 7/5 reply can be archived (the older screen's edit copy).
#include "terminal/model/TerminalRecord.h"

class PhoneModel : public TerminalRecord<PhoneModel>
{
public:
    QVariant sort;
    QVariant identity; // travels as "identity"; a reply's "id" is not read
    QString imei;
    QString tel = QStringLiteral("");
    QString phoneid;
    QString phonename = QStringLiteral("");
    QVariant status;

    static PhoneModel phoneModelWithImei(const QString& imei, int sort, bool identity);

    QByteArray archive() const;
    static PhoneModel fromArchive(const QByteArray& data);

    static std::span<const RecordField<PhoneModel>> fields();
    static std::span<const ChildField<PhoneModel>> children() { return noChildren(); }
};

class PhoneSettingStatusModel : public TerminalRecord<PhoneSettingStatusModel>
{
public:
    QVariant limiter_alarm;
    QVariant voice;
    QVariant limiter_silence;
    QVariant IMEI;
    QVariant hf;
    QVariant sms_center;
    QString ring;
    QVariant hb;
    QVariant callin;
    QVariant position_time;
    QVariant position;
    QVariant bat;
    QVariant status;
    QString last_heart_beat;

    QByteArray archive() const;
    static PhoneSettingStatusModel fromArchive(const QByteArray& data);

    static std::span<const RecordField<PhoneSettingStatusModel>> fields();
    static std::span<const ChildField<PhoneSettingStatusModel>> children() { return noChildren(); }
};

class PhoneSettingStatusHandsFree : public TerminalRecord<PhoneSettingStatusHandsFree>
{
public:
    QString imei;
    QVariant hf;

    static std::span<const RecordField<PhoneSettingStatusHandsFree>> fields();
    static std::span<const ChildField<PhoneSettingStatusHandsFree>> children()
    {
        return noChildren();
    }
};

class PhoneSettingStatusCallIn : public TerminalRecord<PhoneSettingStatusCallIn>
{
public:
    QString imei;
    QVariant callin;

    static std::span<const RecordField<PhoneSettingStatusCallIn>> fields();
    static std::span<const ChildField<PhoneSettingStatusCallIn>> children() { return noChildren(); }
};

class PhoneSettingUploadModel : public TerminalRecord<PhoneSettingUploadModel>
{
public:
    std::optional<QList<PhoneModel>> mt_family;
    std::optional<QList<PhoneModel>> mt_white;
    std::optional<QList<PhoneModel>> mt_exigent;
    std::optional<QList<PhoneModel>> mt_stmonitor;
    // Both switches always go out, as empty dictionaries when nothing was set in them.
    std::optional<PhoneSettingStatusCallIn> mt_status_callin = PhoneSettingStatusCallIn();
    std::optional<PhoneSettingStatusHandsFree> mt_status_hf = PhoneSettingStatusHandsFree();
    QString imei;

    static std::span<const RecordField<PhoneSettingUploadModel>> fields();
    static std::span<const ChildField<PhoneSettingUploadModel>> children();
};

class PhoneSettingResultModel : public TerminalRecord<PhoneSettingResultModel>
{
public:
    std::optional<QList<PhoneModel>> mt_family;
    std::optional<QList<PhoneModel>> mt_white;
    std::optional<QList<PhoneModel>> mt_exigent;
    std::optional<QList<PhoneModel>> mt_stmonitor;
    std::optional<PhoneSettingStatusModel> mt_status;
    QString imei;

    QByteArray archive() const;
    static PhoneSettingResultModel fromArchive(const QByteArray& data);

    static std::span<const RecordField<PhoneSettingResultModel>> fields();
    static std::span<const ChildField<PhoneSettingResultModel>> children();
};

class PhoneListSettingModel : public TerminalRecord<PhoneListSettingModel>
{
public:
    QVariant family_count;
    QVariant status;
    QVariant white_count;
    QVariant exigent_count;
    QVariant monitor_count;

    static std::span<const RecordField<PhoneListSettingModel>> fields();
    static std::span<const ChildField<PhoneListSettingModel>> children() { return noChildren(); }
};
