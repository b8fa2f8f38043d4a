/*
 * Keeps a login session with the video platform alive. Login runs on the caller's thread, which
 * connects, exchanges the login messages directly over the socket and then starts two threads. The
 * receive thread reads messages and queues the responses; the heart thread sends heartbeats, waits
 * for their answers in that queue, and rebuilds the connection when loginState falls to 0.
 * readerMutex keeps reading apart from closing and replacing the socket, queueMutex guards the
 * replies, and stopMutex with stopSignal ends the threads' sleeps early. The threads must be
 * joined before the connection is freed.
 */
#include "videoclient/LibInstance.h"

#include "videoclient/LibGb2312.h"
#include "videoclient/LibLoginAnswer.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{

constexpr int kLoginQueryMax = 255;
constexpr int kShortQueryMax = 127;
constexpr int kConnectTimeoutMs = 6000;

std::int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Waits are measured on the steady clock, so setting the system time neither shortens nor prolongs
// them.
std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Sleeps one step; false when the thread was asked to stop meanwhile.
bool sleepStep(LibInstance* instance, const std::atomic<int>& state)
{
    // stopThreads() changes the state under this same mutex, so a stop cannot slip in between the
    // test and the sleep and be missed.
    std::unique_lock<std::mutex> lock(instance->stopMutex);
    instance->stopSignal.wait_for(lock, std::chrono::milliseconds(instance->timings.tickMs),
                                  [&] { return state == kLibThreadStop; });
    return state != kLibThreadStop;
}

// Sends a GET with its query; the Seq used, or -1 when the query or frame does not fit or the
// send fails.
int sendGet(LibInstance* instance, const char* command, const char* query, int queryMax)
{
    if (static_cast<int>(std::strlen(query)) > queryMax) {
        return -1;
    }
    // The number goes into the frame and back to the caller, who uses it to pick the matching
    // reply from the queue.
    const int seq = Lib_MakeSeq();
    char frame[1024];
    const int length = Lib_BuildFrame("GET", seq, frame, sizeof frame, command, query, nullptr);
    if (length < 0) {
        return -1;
    }
    return Lib_SendAll(instance->connection, frame, static_cast<std::size_t>(length)) < 0 ? -1
                                                                                          : seq;
}

// "UserLogoutReq"; no answer is awaited.
void sendLogout(LibInstance* instance)
{
    char query[kShortQueryMax + 2];
    // snprintf returns the length the full text would have had, so a cut query is noticed. "User="
    // takes 5 characters: a name of 122 makes 127 and is sent, one of 123 is not.
    const int written = std::snprintf(query, sizeof query, "User=%s", instance->params.user);
    if (written >= 0 && written <= kShortQueryMax) {
        sendGet(instance, "UserLogoutReq", query, kShortQueryMax);
    }
}

// The login request and its answer, read straight from the socket (the receive thread is not
// reading then). 0, -1, or the server's code.
int loginExchange(LibInstance* instance)
{
    const LibLoginParams& params = instance->params;
    char query[kLoginQueryMax + 2];
    int written = 0;
    if (params.checkCode[0] != '\0') {
        written = std::snprintf(query, sizeof query, "User=%s&Password=%s&CheckCode=%s",
                                params.user, params.password, params.checkCode);
    } else {
        written =
            std::snprintf(query, sizeof query, "User=%s&Password=%s", params.user, params.password);
    }
    // The limit covers names, separators and values together, so fields that each fit their own
    // array can still be refused here.
    if (written < 0 || written > kLoginQueryMax) {
        return -1;
    }
    if (sendGet(instance, "UserLoginReq", query, kLoginQueryMax) < 0) {
        return -1;
    }
    const std::int64_t started = steadyMs();
    const int timeout = static_cast<int>(instance->replyTimeoutMs);
    auto message = std::make_unique<LibMessage>();
    // Room for a header only: Lib_ReadMessage() drops a body that does not fit beside the header,
    // leaving the message without one.
    char buffer[kLibHeaderMax + 1];
    bool answered = false;
    while (steadyMs() - started < timeout) {
        const int length = Lib_ReadMessage(instance->connection, buffer, sizeof buffer, timeout);
        if (length < 0) {
            return -1;
        }
        // Nothing usable came, so the loop tries again until the time is used up.
        if (length == 0) {
            continue;
        }
        Lib_ParseMessage(buffer, message.get());
        std::fputs("-------------OK\n", stderr);
        // Messages that are not responses are skipped, whereas a response to another command ends
        // the login as failed.
        if (message->kind != kLibMessageResponse) {
            continue;
        }
        if (std::strcmp(message->command, "UserLoginReq") != 0) {
            return -1;
        }
        answered = true;
        break;
    }
    if (!answered) {
        return -1;
    }
    LibLoginAnswer answer;
    const int result = Lib_ReadLoginAnswer(message->body, &answer);
    // The ids and the server address are stored only on full success, so a refused login does not
    // overwrite them.
    if (result == 0 && std::strcmp(answer.code, "0") == 0) {
        std::snprintf(instance->domainId, sizeof instance->domainId, "%s", answer.domainId);
        std::snprintf(instance->areaId, sizeof instance->areaId, "%s", answer.areaId);
        Lib_GetAddress(instance->connection, instance->serverAddress,
                       sizeof instance->serverAddress);
    }
    return result;
}

// Frees the connection, so the session's threads must not be running: login() and
// Lib_FreeLibInstance() call it after stopThreads().
void reset(LibInstance* instance)
{
    instance->loginState = 0;
    Lib_FreeConnection(instance->connection);
    instance->connection = nullptr;
}

// Logs in again with the parameters login() stored. It runs on the heart thread with readerMutex
// held, which keeps the receive thread off the socket while loginExchange() reads the answer.
// After -1 loginState stays 0, and the heart thread tries again in its next round.
int reconnect(LibInstance* instance)
{
    if (Lib_RenewSocket(instance->connection) != 0) {
        return -1;
    }
    Lib_SetAddress(instance->connection, instance->params.serverIp, instance->params.port);
    Lib_GetAddress(instance->connection, instance->params.addressCopy,
                   sizeof instance->params.addressCopy);
    if (Lib_ConnectWithTimeout(instance->connection, static_cast<int>(instance->replyTimeoutMs)) !=
        0) {
        Lib_CloseSocket(instance->connection);
        return -1;
    }
    const int result = loginExchange(instance);
    // A refusal also counts as connected: its heartbeats fail and the connection is rebuilt.
    if (result >= 0) {
        instance->loginState = 1;
    }
    return result;
}

void receiveLoop(LibInstance* instance)
{
    // One buffer serves the whole life of the thread. If there is no memory for it, the thread
    // reports itself ended instead of letting an exception end the process.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kLibBodyMax + 1]);
    if (!buffer) {
        instance->recvThreadState = kLibThreadEnded;
        return;
    }
    while (instance->recvThreadState != kLibThreadStop) {
        if (instance->loginState != 0) {
            std::lock_guard<std::mutex> reading(instance->readerMutex);
            // Tested again under the lock: while this thread waited for it, the heart thread may
            // have dropped the session, or a stop may have been asked for.
            if (instance->loginState == 0 || instance->recvThreadState == kLibThreadStop) {
                continue;
            }
            buffer[0] = '\0';
            // The wait is bounded, so the lock is let go regularly and the state is looked at
            // again even when the server is silent.
            const int length = Lib_ReadMessage(instance->connection, buffer.get(), kLibBodyMax + 1,
                                               instance->timings.receiveWaitMs);
            if (length > 0 && static_cast<std::size_t>(length) < kLibBodyMax) {
                Lib_QueueReply(instance, buffer.get());
            } else if (length < 0) {
                // Setting the state to 0 is the signal to the heart thread, which does the
                // reconnecting; this thread only closes the socket.
                instance->loginState = 0;
                Lib_LogoutAndClose(instance);
            }
            continue;
        }
        // Without a session there is nothing to read, so the thread sleeps in short steps and
        // leaves the round early once the session is back.
        for (int i = 0; i < instance->timings.ticksPerRound; ++i) {
            if (!sleepStep(instance, instance->recvThreadState) || instance->loginState != 0) {
                break;
            }
        }
    }
    instance->recvThreadState = kLibThreadEnded;
}

void heartLoop(LibInstance* instance)
{
    std::int64_t lastBeat = steadyMs();
    int failures = 0;
    for (;;) {
        // Each round begins with the sleep, so failed reconnects are spaced out and a stop is
        // noticed within the round.
        for (int i = 0; i < instance->timings.ticksPerRound; ++i) {
            if (!sleepStep(instance, instance->heartThreadState)) {
                instance->heartThreadState = kLibThreadEnded;
                return;
            }
        }
        const int state = instance->loginState;
        if (state == 1) {
            // A round is shorter work than a beat: most of the timing is decided here, by the time
            // since the last beat was begun.
            if (steadyMs() - lastBeat < instance->timings.heartbeatEveryMs) {
                continue;
            }
            lastBeat = steadyMs();
            if (Lib_SendHeart(instance) != 0) {
                // Three failures in a row are tolerated. The fourth makes the counter 4, which
                // drops the session, and the next round rebuilds it; one answered beat sets the
                // count back to 0.
                if (++failures > 3) {
                    failures = 0;
                    instance->loginState = 0;
                }
            } else {
                failures = 0;
            }
        } else if (state == 0) {
            // Tell the server first, while the socket still sends; then wake the reader, wait
            // until it has let go of the socket, and only then close it and open the next one:
            // a read never lands on a closed or reused descriptor.
            if (instance->connection && instance->connection->socket >= 0) {
                sendLogout(instance);
            }
            Lib_ShutdownSocket(instance->connection);
            std::lock_guard<std::mutex> reading(instance->readerMutex);
            Lib_LogoutAndClose(instance);
            // A stop may have come while waiting for the reader. Going round again lets
            // sleepStep() end the thread without opening a new connection first.
            if (instance->heartThreadState == kLibThreadStop) {
                continue;
            }
            reconnect(instance);
        } else {
            instance->heartThreadState = kLibThreadEnded;
            return;
        }
    }
}

void startThreads(LibInstance* instance)
{
    // Set before the thread exists, because receiveLoop() tests it and stopThreads() only stops a
    // thread marked as running.
    instance->recvThreadState = kLibThreadRunning;
    try {
        instance->recvThread = std::thread(receiveLoop, instance);
    } catch (...) {
        std::fputs("create pThread recv error!\n", stderr);
        // std::thread throws when the system cannot create a thread. Back at idle, stopThreads()
        // leaves it alone, and no heart thread is started without a receiver to queue its answers.
        instance->recvThreadState = kLibThreadIdle;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    instance->heartThreadState = kLibThreadRunning;
    try {
        instance->heartThread = std::thread(heartLoop, instance);
    } catch (...) {
        std::fputs("create pThread heart error!\n", stderr);
        instance->heartThreadState = kLibThreadIdle;
    }
}

// Asks the session's threads to stop and waits until they have: they read, write and replace
// the connection, which only then may be closed or freed. Threads that never ran are left as
// they are.
void stopThreads(LibInstance* instance)
{
    {
        // The states change under the mutex the sleepers wait with, so the notification below
        // reaches them. A thread that has already ended keeps its state.
        std::lock_guard<std::mutex> lock(instance->stopMutex);
        if (instance->recvThreadState == kLibThreadRunning) {
            instance->recvThreadState = kLibThreadStop;
        }
        if (instance->heartThreadState == kLibThreadRunning) {
            instance->heartThreadState = kLibThreadStop;
        }
    }
    instance->stopSignal.notify_all();
    // Wakes a read in progress so that the receive thread sees the stop at once.
    Lib_ShutdownSocket(instance->connection);
    // A thread that ended by itself is still joinable and must be joined before its object is
    // assigned again or destroyed. Since a thread cannot join itself, neither loop may call this
    // function.
    if (instance->recvThread.joinable()) {
        instance->recvThread.join();
    }
    if (instance->heartThread.joinable()) {
        instance->heartThread.join();
    }
}

int login(LibInstance* instance, const char* server, int port, const char* user,
          const char* password)
{
    // An active session is left untouched; the caller gets -11 and no thread is stopped.
    if (instance->loginState >= 1) {
        return -11;
    }
    // A lost session's threads are still trying to log in again on its connection: a new
    // login ends them first, and starts its own.
    stopThreads(instance);
    // Cleared first, so that ids of an earlier session are not seen after a failed login.
    instance->domainId[0] = '\0';
    instance->areaId[0] = '\0';
    Lib_FreeConnection(instance->connection);
    instance->connection = Lib_NewConnection();
    if (!instance->connection) {
        return -1;
    }
    LibLoginParams& params = instance->params;
    params.port = port;
    if (Lib_ResolveHost(server, params.serverIp, sizeof params.serverIp) != 0) {
        reset(instance);
        return -1;
    }
    // Names and passwords longer than their fields are refused, never cut.
    if (std::strlen(user) >= sizeof params.user ||
        std::strlen(password) >= sizeof params.password) {
        reset(instance);
        return -1;
    }
    std::snprintf(params.user, sizeof params.user, "%s", user);
    std::snprintf(params.password, sizeof params.password, "%s", password);
    params.checkCode[0] = '\0';
    // The connect, the login exchange and later reconnects use this time until Lib_SetTimeout()
    // sets another.
    instance->replyTimeoutMs = kConnectTimeoutMs;
    Lib_SetAddress(instance->connection, params.serverIp, params.port);
    Lib_GetAddress(instance->connection, params.addressCopy, sizeof params.addressCopy);
    if (Lib_ConnectWithTimeout(instance->connection, static_cast<int>(instance->replyTimeoutMs)) !=
        0) {
        reset(instance);
        return -1;
    }
    instance->loginState = 1;
    const int result = loginExchange(instance);
    // Unlike in reconnect(), a refusal here ends the attempt: the connection is closed and freed,
    // and the caller gets the server's code.
    if (result != 0) {
        Lib_LogoutAndClose(instance);
        reset(instance);
        return result;
    }
    // Started only now, so that loginExchange() was the sole reader and its answer could not end
    // up in the reply queue.
    startThreads(instance);
    return 0;
}

} // namespace

LibInstance* Lib_InitLibInstance()
{
    // Without memory the result is nullptr; otherwise the caller owns the instance and releases it
    // with Lib_FreeLibInstance().
    auto* instance = new (std::nothrow) LibInstance;
    if (!instance) {
        std::fputs("malloc error\n", stderr);
    }
    return instance;
}

void Lib_FreeLibInstance(LibInstance* instance)
{
    if (!instance) {
        return;
    }
    // The server hears of the end while the connection still works.
    if (instance->loginState == 1 && instance->connection && instance->connection->socket >= 0) {
        sendLogout(instance);
    }
    // The order matters: the threads use both the connection and the instance, so they are joined
    // before either is freed.
    stopThreads(instance);
    reset(instance);
    delete instance;
}

int Lib_RequestLogin(LibInstance* instance, const char* server, int port, char* user,
                     char* password)
{
    if (!instance || !server || !user || !password) {
        return -1;
    }
    // Converts the caller's own buffer in place, so user must be writable and must hold UTF-8
    // again before another call. The password is sent as given.
    if (Lib_Utf8ToGb2312(user) != 0) {
        return -1;
    }
    Lib_SetTimeout(instance, 10000);
    return login(instance, server, port, user, password);
}

const char* Lib_DomainId(const LibInstance* instance)
{
    // The pointer leads into the instance: it is valid as long as the instance is, and a new login
    // changes the text behind it.
    return instance ? instance->domainId : "";
}

const char* Lib_AreaId(const LibInstance* instance)
{
    return instance ? instance->areaId : "";
}

bool Lib_IsLoggedIn(const LibInstance* instance)
{
    return instance && instance->loginState == 1;
}

void Lib_SetTimeout(LibInstance* instance, std::int64_t timeoutMs)
{
    if (!instance) {
        return;
    }
    // Values from 5000 to 15000 are kept. 3000 becomes 5000, and 20000 becomes 10000, not the
    // upper bound.
    if (timeoutMs > 15000) {
        timeoutMs = 10000;
    } else if (timeoutMs < 5000) {
        timeoutMs = 5000;
    }
    instance->replyTimeoutMs = timeoutMs;
}

void Lib_QueueReply(LibInstance* instance, const char* text)
{
    if (!instance || !text) {
        return;
    }
    // Parsing happens before the lock is taken, so a waiting thread is not held up by it.
    auto message = std::make_unique<LibMessage>();
    Lib_ParseMessage(text, message.get());
    if (message->kind != kLibMessageResponse) {
        return;
    }
    const std::int64_t now = nowMs();
    std::lock_guard<std::mutex> lock(instance->queueMutex);
    instance->replies.remove_if([&](const LibReplyEntry& entry) {
        return now - entry.receivedMs >= instance->timings.replyLifetimeMs;
    });
    // Makes room before inserting, so the queue never exceeds its limit. New entries go in at the
    // front, which leaves the oldest at the back.
    while (instance->replies.size() >= kLibMaxQueuedReplies) {
        instance->replies.pop_back(); // the oldest
    }
    instance->replies.push_front(LibReplyEntry{std::move(message), now});
}

int Lib_WaitReply(LibInstance* instance, int seq, const char* command, LibMessage* out,
                  int timeoutMs)
{
    if (!instance || !command) {
        return -1;
    }
    {
        std::lock_guard<std::mutex> lock(instance->queueMutex);
        const std::int64_t now = nowMs();
        instance->replies.remove_if([&](const LibReplyEntry& entry) {
            return now - entry.receivedMs >= instance->timings.replyLifetimeMs;
        });
    }
    const std::int64_t started = steadyMs();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(instance->queueMutex);
            for (auto it = instance->replies.begin(); it != instance->replies.end(); ++it) {
                // Both the number and the command must match, so a reply meant for another waiter
                // stays in the queue.
                if (it->message->seq == seq && std::strcmp(it->message->command, command) == 0) {
                    if (out) {
                        // A bytewise copy, which needs LibMessage to stay trivially copyable.
                        std::memcpy(out, it->message.get(), sizeof *out);
                    }
                    // Taking the reply out means it answers one wait only.
                    instance->replies.erase(it);
                    return 0;
                }
            }
        }
        // Replies to other requests do not end the wait: ours may be a moment behind them.
        if (steadyMs() - started >= timeoutMs) {
            return -1;
        }
        // Sleeps with the lock released, which gives the receive thread the chance to add the
        // reply.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Succeeds only when the server has answered, so it depends on the receive thread queueing that
// answer. The content does not matter, hence the nullptr below.
int Lib_SendHeart(LibInstance* instance)
{
    char query[kShortQueryMax + 2];
    const int written = std::snprintf(query, sizeof query, "User=%s", instance->params.user);
    if (written < 0 || written > kShortQueryMax) {
        return -1;
    }
    const int seq = sendGet(instance, "Heart", query, kShortQueryMax);
    if (seq < 0) {
        return -1;
    }
    return Lib_WaitReply(instance, seq, "Heart", nullptr, instance->timings.heartbeatAnswerMs);
}

// Does not take readerMutex, because both loops call it with that mutex already held. While the
// threads run, other callers would have to hold it too, or the socket could be closed under a
// read.
void Lib_LogoutAndClose(LibInstance* instance)
{
    if (!instance) {
        return;
    }
    if (instance->connection && instance->connection->socket >= 0) {
        sendLogout(instance);
    }
    instance->loginState = 0;
    Lib_CloseSocket(instance->connection);
}
