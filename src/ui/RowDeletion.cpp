#include "ui/RowDeletion.h"

#include "write/WriteSubject.h"

RowDeletion::RowDeletion(QObject* parent, BaseScreen* screen, QString kind, Send send,
                         std::function<void(const QString& id)> removed,
                         WriteFlowBinding::Back back)
    : QObject(parent), m_flow(new WriteFlow(this)), m_kind(std::move(kind))
{
    m_flow
        ->write([this, send = std::move(send)](const UploadedPictures&, WriteBlock done) {
            // The row's id rides with its answer: a late one may come after another row was
            // pressed.
            send(m_id, [done = std::move(done), id = m_id](const WriteResult& result) {
                WriteResult answered = result;
                answered.value = id;
                done(answered);
            });
        })
        .writesTo([this] { return WriteSubject::of(m_kind, m_id); })
        .removes()
        .onDone([removed = std::move(removed)](const WriteResult& result) {
            if (removed) {
                removed(result.value.toString());
            }
        });
    if (screen) {
        WriteFlowBinding::bind(m_flow, screen, {}, {}, back);
    }
}

void RowDeletion::remove(const QString& id)
{
    // A row pressed while another's deletion is on its way is deleted after it; the same row
    // pressed again sends nothing more.
    m_id = id;
    m_flow->submit();
}
