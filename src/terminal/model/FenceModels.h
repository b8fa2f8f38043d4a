/*
 * Declares the records for a terminal's list of fences and for a change to a single fence. The key
 * mt_fence therefore holds a list in the reply but one record in the parameter.
 */
#pragma once
// Geofence models: one fence (its id travels as "id"), the 7/29 reply and the 7/30 parameter.
#include "terminal/model/TerminalRecord.h"

class FenceModel : public TerminalRecord<FenceModel>
{
public:
    // The QVariant members start invalid, so a value never set can be told from a real 0.
    QVariant identity;
    QString imei;
    QString name;
    QVariant lat;
    QVariant lng;
    QVariant radius;
    QVariant alarm;

    static std::span<const RecordField<FenceModel>> fields();
    static std::span<const ChildField<FenceModel>> children() { return noChildren(); }
};

class FenceSettingResultModel : public TerminalRecord<FenceSettingResultModel>
{
public:
    QString imei;
    // No value means no list was set, which differs from an empty list.
    std::optional<QList<FenceModel>> mt_fence;

    static std::span<const RecordField<FenceSettingResultModel>> fields();
    static std::span<const ChildField<FenceSettingResultModel>> children();
};

class FenceSettingParamModel : public TerminalRecord<FenceSettingParamModel>
{
public:
    QVariant type; // 0 add, 1 edit, 2 delete
    std::optional<FenceModel> mt_fence;

    static std::span<const RecordField<FenceSettingParamModel>> fields();
    static std::span<const ChildField<FenceSettingParamModel>> children();
};
