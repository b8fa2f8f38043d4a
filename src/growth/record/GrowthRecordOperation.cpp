#include "growth/record/GrowthRecordOperation.h"

#include "growth/record/GrowthRecordRequests.h"
#include "net/Request.h"
#include "ui/FormScreen.h"
#include "write/WriteFlow.h"

#include <atomic>

namespace
{
std::atomic<int> g_live{0};
}

GrowthRecordOperation::GrowthRecordOperation() : m_flow(new WriteFlow(this))
{
    ++g_live;
}

GrowthRecordOperation::~GrowthRecordOperation()
{
    --g_live;
}

int GrowthRecordOperation::liveCount()
{
    return g_live.load();
}

void GrowthRecordOperation::start(Kind kind, const QString& recordId, const QString& comment,
                                  QObject* owner, WriteBlock finish)
{
    auto* op = new GrowthRecordOperation;
    WriteBlock tied = Request::tie(owner, std::move(finish));
    op->m_flow->write([kind, recordId, comment](const UploadedPictures&, WriteBlock done) {
        switch (kind) {
        case Kind::Like:
            GrowthRecordRequests::like(recordId, std::move(done));
            break;
        case Kind::Unlike:
            GrowthRecordRequests::unlike(recordId, std::move(done));
            break;
        case Kind::Comment:
            GrowthRecordRequests::comment(recordId, comment, std::move(done));
            break;
        }
    });
    auto end = [op, tied](const WriteResult& result) {
        if (tied) {
            // The flow has shown the message; the caller only learns the outcome.
            WriteResult quiet = result;
            quiet.message.clear();
            tied(quiet);
        }
        op->deleteLater();
    };
    op->m_flow->onDone(end).onRefused(end).onUncertain(end);
    if (!op->m_flow->submit()) {
        end(WriteResult::refused());
    }
}

SensitiveWordQuestion GrowthRecordOperation::sensitiveQuestion()
{
    SensitiveWordQuestion question;
    question.title = QStringLiteral("警告");
    question.message = QStringLiteral("您输入的内容中存在敏感字，是否处理？");
    question.process = QStringLiteral("处理");
    return question;
}

WriteFlow* GrowthRecordOperation::commentFlow(FormScreen* screen, std::function<QString()> text,
                                              std::function<QString()> recordId)
{
    auto* flow = new WriteFlow(screen);
    flow->check([text] {
        return WriteFlow::isNoText(text()) ? QStringLiteral("请输入评论内容") : QString();
    });
    flow->sensitiveText(
        text,
        [screen](const QString& processed) {
            if (CommentBarView* bar = screen->textView_keyboard()) {
                bar->textView()->setPlainText(processed);
            }
        },
        sensitiveQuestion());
    flow->write([screen, text, recordId](const UploadedPictures&, WriteBlock done) {
        start(Kind::Comment, recordId(), text(), screen, std::move(done));
    });
    // A comment sent twice shows twice: after a lost answer the record's comments are asked
    // first for this one.
    flow->createsRecord(
        [screen, flow, text, recordId](std::function<void(WriteFlow::Found)> answer) {
            GrowthRecordRequests::findComment(screen, recordId(), text(), flow->sentAt(),
                                              std::move(answer));
        });
    return flow;
}
