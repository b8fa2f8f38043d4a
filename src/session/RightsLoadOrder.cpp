/*
 * Numbers the loads by identity switches: loads for A, A, B, A get places 1, 1, 2, 3.
 */
#include "session/RightsLoadOrder.h"

quint64 RightsLoadOrder::note(const std::shared_ptr<UserIdentity>& identity)
{
    if (m_lastIdentity.lock() != identity) {
        ++m_switches;
    }
    m_lastIdentity = identity;
    return m_switches;
}
