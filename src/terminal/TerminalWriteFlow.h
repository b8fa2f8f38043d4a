#pragma once
// The write flow of a terminal screen: its checks and its outcome are told as notices that
// close by themselves, as every terminal screen tells them; a check that waits for "确定" says
// so where it is added.
#include "write/WriteFlow.h"

namespace TerminalWriteFlow
{
// A flow owned by the screen.
inline WriteFlow* make(QObject* screen)
{
    auto* flow = new WriteFlow(screen);
    flow->checkNotice(WriteFlow::Notice::DismissItself);
    flow->resultNotice(WriteFlow::Notice::DismissItself);
    return flow;
}
} // namespace TerminalWriteFlow
