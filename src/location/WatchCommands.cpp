#include "location/WatchCommands.h"

#include "location/WatchRequests.h"
#include "ui/BaseScreen.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteSubject.h"

#include <QPointer>
#include <utility>

WatchCommands::WatchCommands(BaseScreen* screen, WriteFlow::Notice refusals,
                             std::function<void(const QString& imei)> enabled)
    : QObject(screen), m_enabled(std::move(enabled))
{
    // The flows' parent is the screen: a late answer is told only while it shows.
    m_listen = new WriteFlow(screen);
    m_listen
        ->write([this, screen](const UploadedPictures&, WriteBlock done) {
            WatchRequests::listen(screen, m_listenImei, std::move(done));
        })
        .onSending([] {
            AlertPresenter::shareInstance().showMessageAutoDismiss(
                QStringLiteral("正在启用监护功能，请稍后……"), {});
        })
        .writesTo([this] { return WriteSubject::of("terminal", m_listenImei, "listen"); })
        .onDone([this](const WriteResult& result) {
            // A press that joined the same listen from another screen carries no IMEI: it was
            // for the watch last pressed.
            m_enabledWatches.append(result.value.isValid() ? result.value.toString()
                                                           : m_listenImei);
            // A second success told while the first is still up is the same notice: whichever
            // goes first calls every watch switched on so far.
            QPointer<WatchCommands> self(this);
            AlertPresenter::shareInstance().showMessageAutoDismiss(
                QStringLiteral("监护功能启用成功！"), [self](AlertView*, int) {
                    if (!self) {
                        return;
                    }
                    for (const QString& imei : std::exchange(self->m_enabledWatches, {})) {
                        if (self && self->m_enabled) {
                            self->m_enabled(imei);
                        }
                    }
                });
        });
    m_listen->refusalNotice(refusals);
    WriteFlowBinding::bind(m_listen, screen, {}, {}, WriteFlowBinding::Back::Free);

    m_ring = new WriteFlow(screen);
    m_ring
        ->write([this, screen](const UploadedPictures&, WriteBlock done) {
            WatchRequests::ring(screen, m_ringImei, std::move(done));
        })
        .writesTo([this] { return WriteSubject::of("terminal", m_ringImei, "ring"); });
    WriteFlowBinding::bind(m_ring, screen, {}, {}, WriteFlowBinding::Back::Free);
}

void WatchCommands::listen(const QString& imei)
{
    // The flow takes the press whole: one made while another is on its way goes after it, or
    // sends nothing more when it is the same.
    m_listenImei = imei;
    m_listen->submit();
}

void WatchCommands::ring(const QString& imei)
{
    QPointer<WatchCommands> self(this);
    AlertPresenter::shareInstance().showTitle(
        QStringLiteral("提示"), QStringLiteral("手表将响铃1分钟，按手表上的任意键静音。"),
        QStringLiteral("取消"), QStringLiteral("寻找手表"), [self, imei](AlertView*, int index) {
            if (index != 1 || !self) {
                return;
            }
            self->m_ringImei = imei;
            self->m_ring->submit();
        });
}
