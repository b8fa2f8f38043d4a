/*
 * Reduces comma-separated id texts to clean lists in ids() and builds the other id checks on it,
 * so they all share one parsing rule.
 */
#include "session/ClassIdText.h"

QStringList ClassIdText::ids(const QString& text)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString id = part.trimmed();
        if (id.isEmpty() || seen.contains(id)) {
            continue;
        }
        seen.insert(id);
        result.append(id);
    }
    return result;
}

bool ClassIdText::namesNoClass(const QString& text)
{
    return ids(text).isEmpty();
}

bool ClassIdText::coversAll(const QStringList& chosen, const QStringList& all)
{
    const QString allText = all.join(QLatin1Char(','));
    // Joining and parsing again drops blank entries. Without the empty check, two empty lists
    // would compare equal and count as covered.
    return !ids(allText).isEmpty() && sameIds(chosen.join(QLatin1Char(',')), allText);
}

bool ClassIdText::sameIds(const QString& a, const QString& b)
{
    const QStringList x = ids(a);
    const QStringList y = ids(b);
    // Sets ignore order, so "5,7" equals "7,5".
    return QSet<QString>(x.begin(), x.end()) == QSet<QString>(y.begin(), y.end());
}

QString ClassIdText::planTimeText(const QString& planTime)
{
    QString text = planTime;
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    return text.left(19);
}
