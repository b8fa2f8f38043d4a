#pragma once
// Writes that end without anybody knowing what the service made of them: the answer was lost
// (the service may still take the write once it is back), or the screen that sent it has gone
// and nobody heard the answer. A list loaded meanwhile may have been read before such a write
// landed, so the write flow announces each such end here, and the lists listening load again
// (ui/ReloadAfterUnsettledWrites). Nothing is sent again.
#include <QObject>
#include <functional>

class UnsettledWrites
{
public:
    UnsettledWrites() = delete;

    // Such a write has ended (on the main thread, where its answer is read): the observers run
    // now.
    static void ended();
    // While receiver lives, ended runs after each announced end.
    static void observe(QObject* receiver, std::function<void()> ended);
};
