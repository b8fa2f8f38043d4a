/*
 * Keeps a change counter per subject and a set of unknown subjects; a new subject's counter starts
 * at 0, so its first change is number 1.
 */
#include "session/SessionWrites.h"

#include <utility>

quint64 SessionWrites::countChange(const QString& subject)
{
    return ++m_changes[subject];
}

bool SessionWrites::isLastChange(const QString& subject, quint64 change) const
{
    return m_changes.value(subject) == change;
}

void SessionWrites::setUnknown(const QString& subject, bool unknown)
{
    if (unknown) {
        m_unknown.insert(subject);
    } else {
        m_unknown.remove(subject);
    }
}
