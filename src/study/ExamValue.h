#pragma once
// How the exam models read reply values: texts and numbers as the session reads them, and the
// date part of the service's time texts.
#include "session/ClassLabel.h"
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
// A class as a label: the grade's name, the class's name and "班", each only once (the service
// may send the class's name with the grade and "班" already in it).
inline QString classLabel(const QString& gradeName, const QString& className)
{
    QString label = ClassLabel::of(gradeName, className);
    if (!label.endsWith(QStringLiteral("班"))) {
        label += QStringLiteral("班");
    }
    return label;
}
// A number's decimal text, 0 for none (so a chart literal always gets a number).
QString numberText(const QVariant& number);
// A JavaScript string literal of text, quotes included: JSON escaping, with the characters that
// could end a script element or a line in older engines escaped too.
QString scriptString(const QString& text);
} // namespace ExamValue
