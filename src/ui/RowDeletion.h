#pragma once
// A list row's deletion through the write flow, bound to its list screen: one deletion in
// flight at a time, the row goes when the service has deleted it. When the answer leaves it
// unknown (or nobody hears it, the screen having been left), the lists that show it load again
// by the write flow's rule (ReloadAfterUnsettledWrites), and a late answer that comes while the
// screen shows settles the row. A row pressed again while its deletion is still open sends
// nothing more; it waits for that deletion's outcome. The back button either waits for the
// deletion or leaves at once, as the list's screen says.
#include "ui/WriteFlowBinding.h"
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

    // parent owns the deletion and ties its answers; screen (may be null) has the back button;
    // kind names the record as every write to it does (WriteSubject::of(kind, id)).
    RowDeletion(QObject* parent, BaseScreen* screen, QString kind, Send send,
                std::function<void(const QString& id)> removed,
                WriteFlowBinding::Back back = WriteFlowBinding::Back::Waits);

    // The flow, for the checks of a screen (the demo refusal, say).
    WriteFlow& flow() { return *m_flow; }
    // Deletes the row; a press while a deletion is in flight goes after it (the same row: nothing
    // more is sent).
    void remove(const QString& id);

private:
    WriteFlow* m_flow;
    QString m_kind;
    QString m_id;
};
