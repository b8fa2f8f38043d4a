/*
 * Keeps a table from kind name to the functions registered for it. Each setter fills its own part
 * of an entry, creating the entry if needed, and the getters hand out copies. A kind that is not
 * registered, or lacks the function asked for, gives an empty one, which callers must test before
 * calling it.
 */
#include "messages/ComposeKinds.h"

#include <QHash>

namespace
{

struct Kind {
    ComposeKinds::Write write;
    ComposeKinds::Load load;
    ComposeKinds::Find find;
    QString foundMessage;
    ComposeKinds::MadeId madeId;
    ComposeKinds::Record record;
};

// Filled at start-up by the features that own the kinds' requests; main thread only.
QHash<QString, Kind>& kinds()
{
    // Built at the first call, so a registration made during static initialisation also finds the
    // table ready.
    static QHash<QString, Kind> registered;
    return registered;
}

} // namespace

QString ComposeKinds::nameOf(int controllerType)
{
    switch (controllerType) {
    case 0:
        return QStringLiteral("activity");
    case 1:
        return QStringLiteral("homework");
    case 2:
        return QStringLiteral("notice");
    default:
        return {};
    }
}

void ComposeKinds::setWrite(const QString& kind, Write write)
{
    kinds()[kind].write = std::move(write);
}

void ComposeKinds::setLoad(const QString& kind, Load load)
{
    kinds()[kind].load = std::move(load);
}

void ComposeKinds::setFind(const QString& kind, Find find, QString foundMessage)
{
    kinds()[kind].find = std::move(find);
    kinds()[kind].foundMessage = std::move(foundMessage);
}

void ComposeKinds::setMadeId(const QString& kind, MadeId madeId)
{
    kinds()[kind].madeId = std::move(madeId);
}

void ComposeKinds::setRecord(const QString& kind, Record record)
{
    kinds()[kind].record = std::move(record);
}

ComposeKinds::Record ComposeKinds::record(const QString& kind)
{
    // value() looks up without adding an entry, whereas the [] used by the setters would leave an
    // empty one behind for an unknown name.
    return kinds().value(kind).record;
}

ComposeKinds::MadeId ComposeKinds::madeId(const QString& kind)
{
    return kinds().value(kind).madeId;
}

QString ComposeKinds::foundMessage(const QString& kind)
{
    return kinds().value(kind).foundMessage;
}

ComposeKinds::Find ComposeKinds::find(const QString& kind)
{
    return kinds().value(kind).find;
}

ComposeKinds::Write ComposeKinds::write(const QString& kind)
{
    return kinds().value(kind).write;
}

ComposeKinds::Load ComposeKinds::load(const QString& kind)
{
    return kinds().value(kind).load;
}
