#pragma once
// What a write changes, named alike by every screen that writes it (a record's kind and id, a
// terminal's list, an account's password), so that writes to one thing from any screen go in
// the order pressed (WriteFlow::writesTo).
#include <QString>
#include <QStringList>

namespace WriteSubject
{
// "kind:part:part...", e.g. of("homework", id) or of("terminal", imei, "phones", "white").
template <class... Parts> QString of(const QString& kind, const Parts&... parts)
{
    QStringList all{kind};
    (all.append(QString(parts)), ...);
    return all.join(QLatin1Char(':'));
}
} // namespace WriteSubject
