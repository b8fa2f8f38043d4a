#pragma once
// Conversions of reply and archive values into the session's texts and numbers: a JSON null
// is none, a number given for a text becomes its decimal text, a text given for a number is
// parsed.
#include <QString>
#include <QVariant>

namespace ReplyValue
{
// An invalid variant, a JSON null (nullptr_t) or a null QString.
bool isNone(const QVariant& value);
// True for the integral, floating and boolean types a reply or archive can hold.
bool isNumber(const QVariant& value);
// Decimal digits for whole numbers (no ".0"), shortest round-trip form otherwise.
QString decimalText(const QVariant& number);
// A text for a text field: the text itself, or a number's decimal text; none otherwise.
QString textFrom(const QVariant& value);
// A number for a number field: integers as qint64, others as double, texts parsed; none when
// the value is none or cannot be read as a number.
QVariant numberFrom(const QVariant& value);
// A 32-bit id or count (the width of the service's ids): read at full width, and 0 (none,
// as a missing one) when the value does not fit, never the low bits of a larger number.
qint32 int32From(const QVariant& value);
} // namespace ReplyValue
