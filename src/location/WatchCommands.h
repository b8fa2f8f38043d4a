#pragma once
// What a map screen sends a watch: listening on (after "正在启用监护功能，请稍后……") and the
// ring (after the user agreed), each through a write flow of its own. A press while the
// exchange of an earlier one to the same watch is still open (answered late or not, from any
// screen) waits for it; an answer that did not come is told as of unknown outcome, never as a
// failure, and a late one is told where the screen still shows. Back leaves at any time.
#include "write/WriteFlow.h"

#include <QObject>
#include <QString>
#include <functional>

class BaseScreen;

class WatchCommands : public QObject
{
    Q_OBJECT
public:
    // refusals: how "监护功能启用失败！" and its like are told (the screens differ); enabled runs
    // once "监护功能启用成功！" has gone (the child's phone is called to listen in).
    WatchCommands(BaseScreen* screen, WriteFlow::Notice refusals, std::function<void()> enabled);

    void listen(const QString& imei);
    // Asks first; only "寻找手表" sends.
    void ring(const QString& imei);

    WriteFlow* listenFlow() const { return m_listen; }
    WriteFlow* ringFlow() const { return m_ring; }

private:
    WriteFlow* m_listen = nullptr;
    WriteFlow* m_ring = nullptr;
    // The watch each flow writes to, kept while its write is in flight.
    QString m_listenImei;
    QString m_ringImei;
};
