#pragma once
// A like, the withdrawal of a like, or a comment on one growth record, sent through the write
// flow and owned by nothing but itself until the service answers (or the request layer drops
// it): the screen that started it may close meanwhile, and the answer still shows its message
// and ends the operation. The caller's block runs only while its owner lives.
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QObject>
#include <QPointer>
#include <functional>

class FormScreen;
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
    // A screen's comment flow: refuses an empty text, asks about sensitive words (the
    // processed text goes into the screen's comment bar), then sends the comment as an
    // operation of its own. The flow belongs to the screen; the operation does not.
    static WriteFlow* commentFlow(FormScreen* screen, std::function<QString()> text,
                                  std::function<QString()> recordId);
    // The question growth texts ask when they hold listed words: "警告" with "取消"/"处理".
    static SensitiveWordQuestion sensitiveQuestion();
    // How many operations are waiting for their answer (tests check none is left behind).
    static int liveCount();

    ~GrowthRecordOperation() override;

private:
    GrowthRecordOperation();
    WriteFlow* m_flow = nullptr;
};
