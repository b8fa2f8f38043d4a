#pragma once
// The latest internal message of an identity (reply context of 3/31 with message type 1): the
// same eight fields as the school-notice summary.
#include "app/summary/LatestNoticeModel.h"

struct LatestMessageModel : LatestNoticeModel {
    static LatestMessageModel fromDictionary(const QVariantMap& dictionary)
    {
        return LatestMessageModel{LatestNoticeModel::fromDictionary(dictionary)};
    }
};
