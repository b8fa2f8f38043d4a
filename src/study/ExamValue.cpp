/*
 * Turns reply values into text that can be placed in a script: numbers as decimal text, strings as
 * quoted literals.
 */
#include "study/ExamValue.h"

#include <cmath>

namespace ExamValue
{

QString numberText(const QVariant& number)
{
    const QVariant n = ReplyValue::numberFrom(number);
    // Infinity and NaN are treated like a missing number, since neither has a decimal form.
    if (!n.isValid() || !std::isfinite(n.toDouble())) {
        return QStringLiteral("0");
    }
    return ReplyValue::decimalText(n);
}

// Walks the text one UTF-16 unit at a time, so a surrogate pair passes through unchanged as two
// units.
QString scriptString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const ushort u = c.unicode();
        switch (u) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (u < 0x20 || u == '<' || u == '>' || u == '&' || u == '\'' || u == 0x2028 ||
                u == 0x2029) {
                out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
            } else {
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace ExamValue
