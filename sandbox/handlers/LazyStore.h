#pragma once
// A feature's records, made by the first request that reaches them instead of when the handler
// tables are built: a sandbox started next to the client pays only for the features that the
// user opens. Copies share one store, so every handler of a table sees the same records.
// Handlers run on the server's connection threads; the first to ask makes the store while the
// others wait for it.
#include <functional>
#include <memory>
#include <mutex>

namespace sandbox
{

template <typename T> class LazyStore
{
public:
    using Make = std::function<std::shared_ptr<T>()>;

    explicit LazyStore(Make make) : d_(std::make_shared<State>(std::move(make))) {}

    T& get() const
    {
        std::call_once(d_->once, [state = d_.get()] {
            state->store = state->make();
            state->make = nullptr; // what it captured (seed files, say) is no longer needed
        });
        return *d_->store;
    }
    T& operator*() const { return get(); }
    T* operator->() const { return &get(); }

private:
    struct State {
        explicit State(Make m) : make(std::move(m)) {}
        std::once_flag once;
        Make make;
        std::shared_ptr<T> store;
    };
    std::shared_ptr<State> d_;
};

} // namespace sandbox
