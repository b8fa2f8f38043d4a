#pragma once
// What a map screen sends a watch: listening on (after "正在启用监护功能，请稍后……") and the
// ring (after the user agreed), each through a write flow of its own. A press while the same
// command is on its way sends nothing more; one for another watch goes after it. A press while
// the exchange of an earlier one to the same watch is still open (answered late or not, from
// any screen) waits for it; an answer that did not come is told as of unknown outcome, never as
// a failure, and a late one is told where the screen still shows. Back leaves at any time.
#include "write/WriteFlow.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class BaseScreen;

class WatchCommands : public QObject
{
    Q_OBJECT
public:
    // refusals: how "监护功能启用失败！" and its like are told (the screens differ); enabled runs
    // with the watch's IMEI once "监护功能启用成功！" has gone (the child's phone is called to
    // listen in).
    WatchCommands(BaseScreen* screen, WriteFlow::Notice refusals,
                  std::function<void(const QString& imei)> enabled);

    void listen(const QString& imei);
    // Asks first; only "寻找手表" sends.
    void ring(const QString& imei);

    WriteFlow* listenFlow() const { return m_listen; }
    WriteFlow* ringFlow() const { return m_ring; }

private:
    WriteFlow* m_listen = nullptr;
    WriteFlow* m_ring = nullptr;
    // The watch each flow's last press was for (each press is taken whole as pressed).
    QString m_listenImei;
    QString m_ringImei;
    std::function<void(const QString& imei)> m_enabled;
    // Watches switched on whose child has not been called yet.
    QStringList m_enabledWatches;
};
