#include "ui/RowDeletion.h"

#include "ui/WriteFlowBinding.h"

RowDeletion::RowDeletion(QObject* parent, BaseScreen* screen, Send send,
                         std::function<void(const QString& id)> removed,
                         std::function<void()> refresh)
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
        })
        // The row may or may not be gone: the list says.
        .onUncertain([refresh = std::move(refresh)](const WriteResult&) {
            if (refresh) {
                refresh();
            }
        });
    if (screen) {
        WriteFlowBinding::bind(m_flow, screen);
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
