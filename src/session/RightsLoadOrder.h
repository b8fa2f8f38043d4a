#pragma once
// The feature-rights loads in the order they were sent: a load is superseded once a load for
// another identity has gone after it, even when the user has come back to its identity since;
// the newer load tells what the user now needs to know. Held by the session. Main thread.
#include "session/UserIdentity.h"

#include <QtGlobal>
#include <memory>

class RightsLoadOrder
{
public:
    // Notes a load for identity, sent now; answers its place, to ask isCurrent with.
    quint64 note(const std::shared_ptr<UserIdentity>& identity);
    // No load for another identity has been sent since the load at place.
    bool isCurrent(quint64 place) const { return place == m_switches; }

private:
    // Counts the loads that asked for another identity than the load before them.
    quint64 m_switches = 0;
    std::weak_ptr<UserIdentity> m_lastIdentity;
};
