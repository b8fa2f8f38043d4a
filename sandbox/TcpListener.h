#pragma once
// A loopback TCP listener that hands each accepted connection to its own thread, and joins
// every thread it started once the stop signal has fired.
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace sandbox
{

class TcpListener
{
public:
    // Serves one connection; runs on its own thread. The listener closes fd afterwards.
    using ConnectionHandler = std::function<void(int fd)>;

    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Binds 127.0.0.1:port (0 = a free port); false when the port cannot be bound.
    bool listen(quint16 port);
    quint16 port() const { return port_; }
    // Starts the accept thread; it and every connection thread end when stopFd fires.
    bool start(int stopFd, ConnectionHandler handler);
    // Call after the stop signal fired: joins all threads and closes the listening socket.
    void join();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void acceptLoop();
    void reapFinished();

    int listenFd_ = -1;
    quint16 port_ = 0;
    int stopFd_ = -1;
    ConnectionHandler handler_;
    std::thread acceptThread_;
    std::mutex workersMutex_;
    std::list<Worker> workers_;
};

} // namespace sandbox
