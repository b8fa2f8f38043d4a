#pragma once
// A list row's deletion through the write flow, bound to its list screen: one deletion in
// flight at a time (the back button follows it), the row goes when the service has deleted
// it, and the list refreshes when the answer leaves it unknown.
#include "write/WriteFlow.h"

#include <QObject>
#include <QString>
#include <functional>

class BaseScreen;

class RowDeletion : public QObject
{
public:
    // Sends the deletion of the row with this id and answers the builder's judged result.
    using Send = std::function<void(const QString& id, WriteBlock done)>;

    // parent owns the deletion and ties its answers; screen (may be null) has the back button.
    RowDeletion(QObject* parent, BaseScreen* screen, Send send,
                std::function<void(const QString& id)> removed, std::function<void()> refresh);

    // The flow, for the checks of a screen (the demo refusal, say).
    WriteFlow& flow() { return *m_flow; }
    // Deletes the row; a press while one deletion is in flight is ignored.
    void remove(const QString& id);

private:
    WriteFlow* m_flow;
    QString m_id;
};
