#pragma once
// What the session knows of its writes beyond their open exchanges, by what each writes
// (WriteSubject): the changes made to a thing are counted (an earlier change answered after a later
// one was made must not undo what the later one shows), and a thing whose last write ended with no
// answer at all is marked unknown until it has been read again. Held by the session; main thread.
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

    void setUnknown(const QString& subject, bool unknown);
    bool isUnknown(const QString& subject) const { return m_unknown.contains(subject); }

private:
    QHash<QString, quint64> m_changes;
    QSet<QString> m_unknown;
};
