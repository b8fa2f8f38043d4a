#pragma once
// How the exam models read reply values: texts and numbers as the session reads them, and the
// date part of the service's time texts.
#include "session/ReplyValue.h"

#include <QVariantMap>

namespace ExamValue
{
inline QString text(const QVariantMap& d, const char* key)
{
    return ReplyValue::textFrom(d.value(QLatin1String(key)));
}
inline QVariant number(const QVariantMap& d, const char* key)
{
    return ReplyValue::numberFrom(d.value(QLatin1String(key)));
}
// The first ten characters ("yyyy-MM-dd"); a shorter text as it is.
inline QString dateOf(const QString& examStart)
{
    return examStart.left(10);
}
// A number's decimal text, 0 for none (so a chart literal always gets a number).
QString numberText(const QVariant& number);
// A JavaScript string literal of text, quotes included: JSON escaping, with the characters that
// could end a script element or a line in older engines escaped too.
QString scriptString(const QString& text);
} // namespace ExamValue
