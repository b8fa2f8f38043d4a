#include "growth/record/GrowthRecordOperation.h"

#include "growth/LikeToggle.h"
#include "growth/record/GrowthRecordRequests.h"
#include "net/Request.h"
#include "ui/FormScreen.h"
#include "write/WriteExchanges.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <atomic>

namespace
{
std::atomic<int> g_liveOperations{0};

// Sends the like (on) or its withdrawal.
void sendLike(const QString& recordId, bool on, WriteBlock done)
{
    if (on) {
        GrowthRecordRequests::like(recordId, std::move(done));
    } else {
        GrowthRecordRequests::unlike(recordId, std::move(done));
    }
}
} // namespace

GrowthRecordOperation::GrowthRecordOperation(const QString& recordId, WriteBlock finish)
    : m_recordId(recordId), m_finish(std::move(finish))
{
    ++g_liveOperations;
    m_toggle = new LikeToggle(
        this, [recordId] { return likeSubject(recordId); },
        [recordId](bool on, WriteBlock done) { sendLike(recordId, on, std::move(done)); },
        [this, recordId](std::function<void(std::optional<bool>)> answer) {
            GrowthRecordRequests::record(
                this, recordId, [answer](const Result<GrowthRecordModel>& record) {
                    answer(record.value ? std::optional<bool>(record.value->isLiked())
                                        : std::nullopt);
                });
        },
        {});
    WriteFlow& flow = m_toggle->flow();
    flow.onDone([this](const WriteResult& result) { report(result); })
        .onRefused([this](const WriteResult& result) { report(result); })
        .onUncertain([this](const WriteResult& result) { report(result); });
    connect(m_toggle, &LikeToggle::endedWithoutSending, this, [this](std::optional<bool> liked) {
        report(liked ? WriteResult::done({}, *liked) : WriteResult::refused());
    });
}

GrowthRecordOperation::~GrowthRecordOperation()
{
    --g_liveOperations;
}

int GrowthRecordOperation::liveCount()
{
    return g_liveOperations.load();
}

QString GrowthRecordOperation::recordSubject(const QString& recordId)
{
    return WriteSubject::of(QStringLiteral("growth"), recordId);
}

QString GrowthRecordOperation::likeSubject(const QString& recordId)
{
    return WriteSubject::of(QStringLiteral("growth"), recordId, QStringLiteral("like"));
}

QString GrowthRecordOperation::commentsSubject(const QString& recordId)
{
    return WriteSubject::of(QStringLiteral("growth"), recordId, QStringLiteral("comments"));
}

QString GrowthRecordOperation::commentSubject(const QString& recordId, const QString& commentId)
{
    return WriteSubject::of(QStringLiteral("growth"), recordId, QStringLiteral("comments"),
                            commentId);
}

void GrowthRecordOperation::toggleLike(const QString& recordId, bool shownLiked, QObject* owner,
                                       WriteBlock finish)
{
    auto* op = new GrowthRecordOperation(recordId, Request::tie(owner, std::move(finish)));
    if (owner) {
        // A list left behind is told nothing more of its like, as a screen's like is not: the
        // like still lands, and the lists that show it load again once it has (UnsettledWrites).
        QPointer<GrowthRecordOperation> guard(op);
        connect(owner, &QObject::destroyed, op, [guard] {
            if (guard) {
                guard->m_toggle->abandon();
                guard->endWhenSettled();
            }
        });
    }
    if (!op->m_toggle->press(shownLiked)) {
        op->report(WriteResult::refused());
    }
}

void GrowthRecordOperation::report(const WriteResult& result)
{
    if (m_finish) {
        // The flow has shown the message; the caller only learns the outcome.
        WriteResult quiet = result;
        quiet.message.clear();
        m_finish(quiet);
    }
    endWhenSettled();
}

void GrowthRecordOperation::endWhenSettled()
{
    if (m_toggle->isBusy()) {
        return;
    }
    // A write of unknown outcome may still be answered: the operation stays to hear it.
    const WriteExchanges open = WriteExchanges::openTo(likeSubject(m_recordId));
    if (open.isOpen()) {
        open.whenEnded(this, [this] { endWhenSettled(); });
        return;
    }
    deleteLater();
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
    flow->write([text, recordId](const UploadedPictures&, WriteBlock done) {
        // The text rides with its answers: a late one may come while another is typed.
        const QString comment = text();
        GrowthRecordRequests::comment(recordId(), comment,
                                      [comment, done = std::move(done)](const WriteResult& result) {
                                          WriteResult answered = result;
                                          if (answered.isDone()) {
                                              answered.value = comment;
                                          }
                                          done(answered);
                                      });
    });
    // Comments on one record go in the order written, from the list or the record's screen.
    flow->writesTo([recordId] { return commentsSubject(recordId()); });
    // A comment sent twice shows twice: after a lost answer the record's comments are asked
    // first for this one.
    flow->createsRecord(
        [screen, flow, text, recordId](std::function<void(WriteFlow::Found)> answer) {
            GrowthRecordRequests::findComment(screen, recordId(), text(), flow->lookUpSince(),
                                              std::move(answer));
        });
    return flow;
}
