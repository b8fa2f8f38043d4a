/*
 * Turns loosely typed variants into the forms the session stores. The predicates sort a value by
 * its metatype; textFrom and numberFrom ask isNone first, so none stays none through both.
 * textFrom hands numbers to decimalText, and int32From narrows what numberFrom returns. Failures
 * are not reported separately: input that cannot be read comes back as a null text, an invalid
 * variant or 0.
 */
#include "session/ReplyValue.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace ReplyValue
{

namespace
{
bool isSignedIntegral(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

bool isUnsignedIntegral(int typeId)
{
    switch (typeId) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(int typeId)
{
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

} // namespace

bool isNone(const QVariant& value)
{
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr) {
        return true;
    }
    // An empty but non-null text is a value, not none; textFrom keeps it, while numberFrom finds
    // no number in it.
    return value.typeId() == QMetaType::QString && value.toString().isNull();
}

bool isNumber(const QVariant& value)
{
    const int id = value.typeId();
    return isSignedIntegral(id) || isUnsignedIntegral(id) || isFloating(id) ||
           id == QMetaType::Bool;
}

// Expects a value that passed isNumber. Booleans take the last branch and give "1" or "0".
QString decimalText(const QVariant& number)
{
    const int id = number.typeId();
    if (isUnsignedIntegral(id)) {
        return QString::number(number.toULongLong());
    }
    if (isFloating(id)) {
        const double d = number.toDouble();
        // 3.0 gives "3" and 2.5 gives "2.5". Zero is written out separately because negative zero
        // would otherwise print as "-0".
        if (std::isfinite(d) && d == std::floor(d)) {
            // Whole numbers in plain digits, however large ("5e+20" is no id).
            return d == 0 ? QStringLiteral("0") : QString::number(d, 'f', 0);
        }
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    return QString::number(number.toLongLong());
}

QString textFrom(const QVariant& value)
{
    if (isNone(value)) {
        return QString();
    }
    if (value.typeId() == QMetaType::QString) {
        return value.toString();
    }
    if (value.typeId() == QMetaType::QByteArray) {
        return QString::fromUtf8(value.toByteArray());
    }
    if (isNumber(value)) {
        return decimalText(value);
    }
    return QString();
}

QVariant numberFrom(const QVariant& value)
{
    if (isNone(value)) {
        return QVariant();
    }
    const int id = value.typeId();
    if (isSignedIntegral(id) || id == QMetaType::Bool) {
        return QVariant::fromValue(value.toLongLong());
    }
    if (isUnsignedIntegral(id)) {
        const qulonglong u = value.toULongLong();
        // Values above the qint64 maximum would turn negative in the cast, so they become doubles,
        // which keeps the size but not every low digit.
        if (u <= static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
            return QVariant::fromValue(static_cast<qint64>(u));
        }
        return QVariant::fromValue(static_cast<double>(u));
    }
    if (isFloating(id)) {
        // Kept as the reply gave it: a double stays a double.
        return QVariant::fromValue(value.toDouble());
    }
    if (id == QMetaType::QString || id == QMetaType::QByteArray) {
        // Whole numbers are tried first so that long ids keep all their digits: " 12 " gives the
        // integer 12, "1.5" the double 1.5, "abc" none. Texts such as "inf" or "nan" parse as
        // doubles, hence the finite check.
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok) {
            return QVariant::fromValue(whole);
        }
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d)) {
            return QVariant::fromValue(d);
        }
    }
    return QVariant();
}

qint32 int32From(const QVariant& value)
{
    const QVariant number = numberFrom(value);
    constexpr qint64 kMin = std::numeric_limits<qint32>::min();
    constexpr qint64 kMax = std::numeric_limits<qint32>::max();
    // The range is tested before the cast because converting a double that does not fit is
    // undefined. NaN fails both comparisons and gives 0; 7.9 is cut to 7.
    if (number.typeId() == QMetaType::Double) {
        const double d = number.toDouble();
        return d >= double(kMin) && d <= double(kMax) ? qint32(d) : 0;
    }
    const qint64 whole = number.isValid() ? number.toLongLong() : 0;
    // 4294967297 gives 0 here, where a bare cast would give 1.
    return whole >= kMin && whole <= kMax ? qint32(whole) : 0;
}

} // namespace ReplyValue
