#pragma once
// Reading reply values into the attendance models' fields: numbers given as texts are parsed,
// missing keys give 0 or the null text.
#include "session/ReplyValue.h"

#include <QVariantMap>

namespace AttendanceValues
{
inline qint64 number(const QVariantMap& d, const char* key)
{
    return ReplyValue::numberFrom(d.value(QLatin1String(key))).toLongLong();
}

inline QString text(const QVariantMap& d, const char* key)
{
    return ReplyValue::textFrom(d.value(QLatin1String(key)));
}
} // namespace AttendanceValues
