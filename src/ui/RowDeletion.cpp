#include "ui/RowDeletion.h"

RowDeletion::RowDeletion(QObject* parent, BaseScreen* screen, Send send,
                         std::function<void(const QString& id)> removed,
                         WriteFlowBinding::Back back)
    : QObject(parent), m_flow(new WriteFlow(this))
{
    m_flow
        ->write([this, send = std::move(send)](const UploadedPictures&, WriteBlock done) {
            send(m_id, std::move(done));
        })
        .onDone([this, removed = std::move(removed)](const WriteResult&) {
            if (removed) {
                removed(m_id);
            }
        });
    if (screen) {
        WriteFlowBinding::bind(m_flow, screen, {}, {}, back);
    }
}

void RowDeletion::remove(const QString& id)
{
    if (m_flow->isInFlight()) {
        return;
    }
    m_id = id;
    m_flow->submit();
}
