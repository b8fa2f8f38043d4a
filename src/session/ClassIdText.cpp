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
    const QStringList a = ids(all.join(QLatin1Char(',')));
    if (a.isEmpty()) {
        return false;
    }
    const QStringList c = ids(chosen.join(QLatin1Char(',')));
    return QSet<QString>(c.begin(), c.end()) == QSet<QString>(a.begin(), a.end());
}

QString ClassIdText::planTimeText(const QString& planTime)
{
    QString text = planTime;
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    return text.left(19);
}
