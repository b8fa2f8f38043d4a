#pragma once
// The system's own view of the network (NetworkManager's on a Linux desktop, through Qt's
// network information), read without sending anything. The backend is loaded on the
// application's thread; its state may be read from any thread, and listeners hear of every
// change on the application's thread.
#include <functional>

class SystemNetworkWatch
{
public:
    SystemNetworkWatch() = delete;

    enum class State {
        None,         // no backend: the system tells nothing
        Unknown,      // a backend that cannot tell right now
        Disconnected, // no network at all
        Local,        // a network without a way out of it
        Online,       // a way to the internet
    };
    struct Snapshot {
        State state = State::None;
        bool cellular = false;
    };

    // Loads the backend once, on the application's thread (elsewhere it only answers whether
    // one was loaded). False when the system offers none.
    static bool load();
    static Snapshot snapshot();

    using Listener = std::function<void()>;
    static int addListener(Listener listener);
    static void removeListener(int id);
};
