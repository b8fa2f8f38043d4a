#pragma once
// An answer that must come exactly once, also where the request layer drops a cancelled
// request's block unrun (a back button cancels every queued request): the first call is passed
// on, later ones are not; when the wrapper goes without a call, `dropped` is passed on instead.
// The wrapper may go on a worker, so that late answer is posted to the main thread.
#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <functional>
#include <memory>

template <class T>
std::function<void(const T&)> answerOnce(std::function<void(const T&)> answer, T dropped)
{
    struct State {
        std::function<void(const T&)> answer;
        T dropped;
        std::atomic<bool> answered{false};
        State(std::function<void(const T&)> a, T d) : answer(std::move(a)), dropped(std::move(d)) {}
        ~State()
        {
            if (answered.load() || !answer || !QCoreApplication::instance()) {
                return;
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [answer = std::move(answer), dropped = std::move(dropped)] { answer(dropped); },
                Qt::QueuedConnection);
        }
    };
    auto state = std::make_shared<State>(std::move(answer), std::move(dropped));
    return [state](const T& value) {
        if (!state->answered.exchange(true) && state->answer) {
            state->answer(value);
        }
    };
}

// As answerOnce, for a write whose block may be called again with its late answer (after the
// time-out's first call): the first call goes to answer, every later one to late; when the
// wrapper goes without a call, dropped runs instead (on the main thread).
template <class T>
std::function<void(const T&)> answerThenLate(std::function<void(const T&)> answer,
                                             std::function<void(const T&)> late,
                                             std::function<void()> dropped)
{
    struct State {
        std::function<void(const T&)> answer;
        std::function<void(const T&)> late;
        std::function<void()> dropped;
        std::atomic<bool> answered{false};
        ~State()
        {
            if (answered.load() || !dropped || !QCoreApplication::instance()) {
                return;
            }
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(dropped),
                                      Qt::QueuedConnection);
        }
    };
    auto state = std::make_shared<State>();
    state->answer = std::move(answer);
    state->late = std::move(late);
    state->dropped = std::move(dropped);
    return [state](const T& value) {
        if (!state->answered.exchange(true)) {
            if (state->answer) {
                state->answer(value);
            }
        } else if (state->late) {
            state->late(value);
        }
    };
}
