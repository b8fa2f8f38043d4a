/*
 * Keeps one process-wide list of kinds, keyed by pattern, and looks a subject up in it by
 * comparing the parts between colons. The list is filled through add, so find sees only kinds
 * added before it is called. Two further helpers walk a press's requests from the newest back and
 * need nothing from the list.
 */
#include "write/ReadBacks.h"

namespace
{
QList<ReadBacks::Kind>& kinds()
{
    static QList<ReadBacks::Kind> all;
    return all;
}

// '*' stands for exactly one part: "a:*:c" matches "a:7:c" but not "a:c", whose part count
// differs.
bool matches(const QStringList& pattern, const QStringList& parts)
{
    if (pattern.size() != parts.size()) {
        return false;
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (pattern.at(i) != QLatin1String("*") && pattern.at(i) != parts.at(i)) {
            return false;
        }
    }
    return true;
}
} // namespace

void ReadBacks::add(Kind kind)
{
    QList<Kind>& all = kinds();
    // Must come before the append, which moves kind away while this still reads its pattern.
    all.removeIf([&kind](const Kind& k) { return k.pattern == kind.pattern; });
    all.append(std::move(kind));
}

void ReadBacks::addAct(const QString& pattern)
{
    Kind kind;
    kind.pattern = pattern;
    kind.act = true;
    add(std::move(kind));
}

std::optional<ReadBacks::Kind> ReadBacks::find(const QString& subject)
{
    if (subject.isEmpty()) {
        return std::nullopt;
    }
    const QStringList parts = partsOf(subject);
    for (const Kind& kind : kinds()) {
        // A kind with neither read nor act is passed over; of several that match, the one nearest
        // the front of the list wins.
        if ((kind.read || kind.act) && matches(partsOf(kind.pattern), parts)) {
            return kind;
        }
    }
    return std::nullopt;
}

QStringList ReadBacks::partsOf(const QString& subject)
{
    return subject.split(QLatin1Char(':'));
}

std::optional<QVariantMap>
ReadBacks::lastContext(const QList<QVariantMap>& requests, int command, int command2,
                       const std::function<bool(const QVariantMap& context)>& accept)
{
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        if (it->value(QStringLiteral("command")).toInt() != command ||
            it->value(QStringLiteral("command2")).toInt() != command2) {
            continue;
        }
        const QVariantMap context = it->value(QStringLiteral("context")).toMap();
        if (!accept || accept(context)) {
            return context;
        }
    }
    return std::nullopt;
}

int ReadBacks::lastOf(const QList<QVariantMap>& requests, int command, const QList<int>& command2s)
{
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        const int second = it->value(QStringLiteral("command2")).toInt();
        // The result 0 also stands for no match, so only nonzero numbers in command2s can be told
        // as found.
        if (it->value(QStringLiteral("command")).toInt() == command && command2s.contains(second)) {
            return second;
        }
    }
    return 0;
}
