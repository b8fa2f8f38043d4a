#pragma once
// A list shows each record once: a service that sends a row twice, on one page or again on a
// later one, must not list it twice (two rows standing for one record). Rows without an id
// (0 or empty) cannot be told apart and are all kept.
#include <QSet>

namespace UniqueRows
{

// The ids of the rows a list already shows.
template <typename Rows, typename IdOf> auto idsOf(const Rows& rows, IdOf idOf)
{
    QSet<std::decay_t<decltype(idOf(*rows.begin()))>> ids;
    for (const auto& row : rows) {
        ids.insert(idOf(row));
    }
    return ids;
}

// True when a row with this id is still to be listed; the id then counts as listed.
template <typename Id> bool isNew(QSet<Id>& listed, const Id& id)
{
    if (id == Id()) {
        return true;
    }
    if (listed.contains(id)) {
        return false;
    }
    listed.insert(id);
    return true;
}

} // namespace UniqueRows
