#pragma once
// Numbers the requests of one kind so that only the latest one's reply is used: a reply that
// arrives after a newer request was sent is superseded and dropped. Main thread only.
#include <QtGlobal>

class RequestSerial
{
public:
    using Ticket = quint64;

    // The ticket of a new request; every earlier ticket stops being current.
    Ticket next() { return ++m_latest; }
    bool isCurrent(Ticket ticket) const { return ticket != 0 && ticket == m_latest; }

private:
    Ticket m_latest = 0;
};
