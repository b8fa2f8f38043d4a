#include "growth/LikeToggle.h"

#include "write/AnswerOnce.h"
#include "write/WriteExchanges.h"

#include <QPointer>

LikeToggle::LikeToggle(QObject* parent, std::function<QString()> subject, Send send, Read read,
                       Apply apply)
    : QObject(parent), m_flow(new WriteFlow(this)), m_subject(std::move(subject)),
      m_read(std::move(read)), m_apply(std::move(apply))
{
    m_flow
        ->write([this, send = std::move(send)](const UploadedPictures&, WriteBlock done) {
            // The wish rides with its answers: a late one may come after another press.
            const bool wanted = m_wanted;
            send(wanted, [wanted, done = std::move(done)](const WriteResult& result) {
                WriteResult answered = result;
                if (answered.isDone()) {
                    answered.value = wanted;
                }
                done(answered);
            });
        })
        .writesTo(m_subject)
        .onDone([this](const WriteResult& result) {
            if (m_apply) {
                m_apply(result.value.toBool());
            }
        });
}

bool LikeToggle::press(bool shown)
{
    if (isBusy()) {
        return false;
    }
    const bool wanted = !shown;
    const QString subject = m_subject ? m_subject() : QString();
    const bool unsure = m_flow->isLastOutcomeUnknown() ||
                        (!subject.isEmpty() && WriteExchanges::openTo(subject).isOpen());
    if (!unsure || !m_read) {
        m_wanted = wanted;
        return m_flow->submit();
    }
    // What the button shows may be behind the service: the earlier write ends first, then the
    // service says what it holds.
    QPointer<LikeToggle> self(this);
    return m_flow->afterEarlierWrite([self, wanted] {
        if (self) {
            self->readThenSend(wanted);
        }
    });
}

void LikeToggle::abandon()
{
    m_reading = false;
    m_flow->abandon();
}

void LikeToggle::readThenSend(bool wanted)
{
    m_reading = true;
    QPointer<LikeToggle> self(this);
    // A look-up the request layer drops unrun (a back button cancels every request) could not
    // ask: the press ends, and the next one asks again.
    auto answer = answerOnce<std::optional<bool>>(
        [self, wanted](const std::optional<bool>& liked) {
            if (!self || !self->m_reading) {
                return;
            }
            self->m_reading = false;
            if (liked && self->m_apply) {
                self->m_apply(*liked);
            }
            if (liked && *liked != wanted) {
                self->m_wanted = wanted;
                if (self->m_flow->submit()) {
                    return;
                }
            }
            emit self->endedWithoutSending(liked);
        },
        std::nullopt);
    m_read(std::move(answer));
}
