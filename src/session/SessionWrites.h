#pragma once
// What the session knows of its writes beyond their open exchanges, by what each writes
// (WriteSubject): the change made while an earlier write to the same thing is still open waits
// here for its turn (only the last one made: it replaces one that waited), the changes made to
// a thing are counted (an earlier change answered after a later one was made must not undo what
// the later one shows), and a thing whose last write ended with no answer at all is marked
// unknown until it has been read again. Held by the session; main thread.
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

class SessionWrites
{
public:
    // Counts a change to subject; answers its number.
    quint64 countChange(const QString& subject);
    // The change numbered change is the last one made to subject.
    bool isLastChange(const QString& subject, quint64 change) const;

    // The write that waits for the open writes to subject to end; it replaces (and drops) the
    // one that waited.
    void wait(const QString& subject, std::function<void()> send);
    bool isWaiting(const QString& subject) const { return m_waiting.contains(subject); }
    // Takes the write that waits; an empty function when none does.
    std::function<void()> takeWaiting(const QString& subject);

    void setUnknown(const QString& subject, bool unknown);
    bool isUnknown(const QString& subject) const { return m_unknown.contains(subject); }

private:
    QHash<QString, quint64> m_changes;
    QHash<QString, std::function<void()>> m_waiting;
    QSet<QString> m_unknown;
};
