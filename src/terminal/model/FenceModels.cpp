/*
 * Supplies the tables that tie the fence models' members to their keys. Plain values are listed by
 * fields() and nested records by children(), so a new member needs an entry in the matching table
 * as well as its declaration.
 */
#include "terminal/model/FenceModels.h"

#include <array>

std::span<const RecordField<FenceModel>> FenceModel::fields()
{
    using M = FenceModel;
    // The table must be static: the returned span only points into it and would dangle if the
    // array died with the call.
    static const std::array table = {
        TERMINAL_NUMBER_AS(M, "id", identity),
        TERMINAL_TEXT(M, imei),
        TERMINAL_TEXT(M, name),
        TERMINAL_NUMBER(M, lat),
        TERMINAL_NUMBER(M, lng),
        TERMINAL_NUMBER(M, radius),
        TERMINAL_NUMBER(M, alarm),
    };
    return table;
}

std::span<const RecordField<FenceSettingResultModel>> FenceSettingResultModel::fields()
{
    using M = FenceSettingResultModel;
    static const std::array table = {TERMINAL_TEXT(M, imei)};
    return table;
}

std::span<const ChildField<FenceSettingResultModel>> FenceSettingResultModel::children()
{
    using M = FenceSettingResultModel;
    static const std::array table = {many<FenceModel, &M::mt_fence>("mt_fence")};
    return table;
}

std::span<const RecordField<FenceSettingParamModel>> FenceSettingParamModel::fields()
{
    using M = FenceSettingParamModel;
    static const std::array table = {TERMINAL_NUMBER(M, type)};
    return table;
}

std::span<const ChildField<FenceSettingParamModel>> FenceSettingParamModel::children()
{
    using M = FenceSettingParamModel;
    // One fence here, where the reply above uses many for the same key.
    static const std::array table = {one<FenceModel, &M::mt_fence>("mt_fence")};
    return table;
}
