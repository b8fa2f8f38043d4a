#pragma once
// One session with the video platform server: login, the receive and heartbeat threads,
// reconnection after a loss, and logout. Everything a session needs (its login parameters, its
// reply queue, its timings) is its own, so two sessions never overwrite each other.
#include "videoclient/LibConnection.h"
#include "videoclient/LibMessage.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

constexpr int kLibThreadIdle = 0;
constexpr int kLibThreadEnded = 1;
constexpr int kLibThreadRunning = 2;
constexpr int kLibThreadStop = 10;
// Replies nobody waits for stay until they are old; a server that floods the connection must
// not make them many (each holds a whole message). Only a heartbeat's reply is awaited at a
// time.
constexpr std::size_t kLibMaxQueuedReplies = 16;

struct LibLoginParams {
    char serverIp[60];
    char addressCopy[60];
    int port;
    char user[20];
    char password[24];
    char checkCode[12];
};

// The session's clock: the protocol's values by default; tests make them short.
struct LibTimings {
    int tickMs = 1000;     // the threads' sleeping step
    int ticksPerRound = 5; // heartbeat thread: steps between looks at the session
    int heartbeatEveryMs = 15000;
    int heartbeatAnswerMs = 3000;
    int receiveWaitMs = 3000;
    int replyLifetimeMs = 15000;
};

struct LibReplyEntry {
    std::unique_ptr<LibMessage> message;
    std::int64_t receivedMs = 0;
};

struct LibInstance {
    std::atomic<int> loginState{0};
    std::atomic<int> heartThreadState{kLibThreadIdle};
    std::atomic<int> recvThreadState{kLibThreadIdle};
    char domainId[64] = {};
    char areaId[64] = {};
    char serverAddress[64] = {};
    LibConnection* connection = nullptr;
    std::thread recvThread;
    std::thread heartThread;
    std::int64_t replyTimeoutMs = 10000;
    LibLoginParams params = {};
    LibTimings timings;

    // Newest first.
    std::list<LibReplyEntry> replies;
    std::mutex queueMutex;
    // Held by the receive thread while it reads, and by whoever closes or replaces the socket:
    // no read ever runs on a socket being closed or on a new one reusing its number.
    std::mutex readerMutex;
    // Wakes the threads' sleeps when the session ends.
    std::mutex stopMutex;
    std::condition_variable stopSignal;
};

LibInstance* Lib_InitLibInstance();
// Ends the session (logout, threads stopped and joined) and frees the instance.
void Lib_FreeLibInstance(LibInstance* instance);

// Logs in: converts user to GB2312 in place, connects to server:port and sends "UserLoginReq".
// 0 logged in with the threads started; -11 already logged in; -1 local failure or no answer;
// a positive code: the server's refusal. On a lost session the threads that try to log in
// again are ended first.
int Lib_RequestLogin(LibInstance* instance, const char* server, int port, char* user,
                     char* password);

// The login answer's ids, valid after a successful login.
const char* Lib_DomainId(const LibInstance* instance);
const char* Lib_AreaId(const LibInstance* instance);
bool Lib_IsLoggedIn(const LibInstance* instance);

// Keeps a reply time-out between 5000 and 15000 ms (above 15000 becomes 10000).
void Lib_SetTimeout(LibInstance* instance, std::int64_t timeoutMs);

// Queues a message text read from the socket when it is a response; replies past their
// lifetime, and the oldest beyond kLibMaxQueuedReplies, make way for it.
void Lib_QueueReply(LibInstance* instance, const char* text);
// Waits up to timeoutMs for the reply with this seq and command; 0 with it copied out, or -1.
int Lib_WaitReply(LibInstance* instance, int seq, const char* command, LibMessage* out,
                  int timeoutMs);

int Lib_SendHeart(LibInstance* instance);
void Lib_LogoutAndClose(LibInstance* instance);
