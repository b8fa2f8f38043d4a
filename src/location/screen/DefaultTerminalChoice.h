#pragma once
// A child's default terminal as the parent last chose it on the map (7/64). The choice changes
// one setting of the child, which the service overwrites: a choice made while the exchange of
// an earlier one for the same child is still open (within its reply wait, or kept for a late
// answer) goes once that one has ended, so that the service keeps the later; choices made
// meanwhile replace each other, and only the last goes. The wait belongs to the child, not to
// the screen: it goes on after the map has closed. The choice still on its way chosen again
// sends nothing more. After a restart a choice goes at once, also while the last run's may
// still land: the service's default terminals are read meanwhile (LocationReadBacks), and the
// newer choice goes again should the older land after it. An answer that did not come is told
// as of unknown outcome, until this choice or a later one for the child is answered.
#include <QString>

class DefaultTerminalChoice
{
public:
    DefaultTerminalChoice() = delete;

    static void save(const QString& imei, quint32 childId);
    // What a choice for the child writes to (WriteSubject).
    static QString subject(quint32 childId);
};
