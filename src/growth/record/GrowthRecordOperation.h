#pragma once
// A like, the withdrawal of a like, or a comment on one growth record, sent through the write
// flow and owned by nothing but itself until the service answers (or the request layer drops
// it): the screen that started it may close meanwhile, and the answer still shows its message
// and ends the operation. The caller's block runs only while its owner lives.
#include "write/WriteResult.h"

#include <QObject>
#include <QPointer>

class WriteFlow;

class GrowthRecordOperation : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Like, Unlike, Comment };

    // Starts one operation. finish gets the judged result (its message already shown) while
    // owner lives; owner nullptr: always.
    static void start(Kind kind, const QString& recordId, const QString& comment, QObject* owner,
                      WriteBlock finish);
    // How many operations are waiting for their answer (tests check none is left behind).
    static int liveCount();

    ~GrowthRecordOperation() override;

private:
    GrowthRecordOperation();
    WriteFlow* m_flow = nullptr;
};
