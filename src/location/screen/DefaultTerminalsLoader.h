#pragma once
// A parent's default terminals in detail: 15/8 for the terminals, then 15/1 for each in turn,
// one request at a time and never waiting on the main thread. A refused or failed 15/1 leaves
// that terminal out and goes on with the next; the block runs once, with every position found
// and the error of 15/8, unless the owner has gone.
#include "location/net/MapLocationRequests.h"

#include <QObject>

#include <functional>

class DefaultTerminalsLoader
{
public:
    DefaultTerminalsLoader() = delete;

    using Done =
        std::function<void(const QList<ChildrenModelPtr>& positions,
                           const DefaultTerminals& terminals, const std::optional<Error>& error)>;

    static void load(QObject* owner, int positionType, quint32 identityUid, Done done);
};
