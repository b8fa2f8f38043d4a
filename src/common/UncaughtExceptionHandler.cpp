#include "common/UncaughtExceptionHandler.h"

#include "common/CommonLog.h"
#include "common/CrashReport.h"
#include "platform/AppPaths.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <string>
#include <typeinfo>
#include <ucontext.h>
#include <unistd.h>

// A signal handler may only use async-signal-safe calls: no allocation, no locks, no stdio,
// no Qt. Everything it needs (paths, the alternate stack, the unwinder) is prepared when the
// handlers are installed, and it formats its texts by hand into fixed buffers.

namespace
{

constexpr int kHandledSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGPIPE};
constexpr int kMaxEvents = 10;
constexpr int kMaxFrames = 128;
constexpr size_t kAltStackSize = 256 * 1024; // room for the unwinder, also under ASan

struct CrashState {
    std::atomic<int> events{0};
    char crashPrefix[PATH_MAX]; // "<profile>/crash-"; the handler appends "<pid>-<n>.log"
    char reporter[PATH_MAX];
    char* altStack;
};
static_assert(std::atomic<int>::is_always_lock_free);
constinit CrashState g_crash{};

// A fixed-size text built without allocating; silently truncates.
template <size_t N> struct FixedText {
    char data[N];
    size_t len = 0;

    FixedText() { data[0] = '\0'; }
    void add(const char* s)
    {
        while (*s != '\0' && len + 1 < N) {
            data[len++] = *s++;
        }
        data[len] = '\0';
    }
    void addNumber(long value)
    {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        unsigned long v =
            negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (negative) {
            add("-");
        }
        while (n > 0 && len + 1 < N) {
            data[len++] = digits[--n];
        }
        data[len] = '\0';
    }
};

bool copyInto(char (&target)[PATH_MAX], const QByteArray& text)
{
    if (text.isEmpty() || text.size() >= PATH_MAX) {
        return false;
    }
    std::memcpy(target, text.constData(), static_cast<size_t>(text.size()));
    target[text.size()] = '\0';
    return true;
}

void writeAll(int fd, const char* data, size_t len)
{
    while (len > 0) {
        const ssize_t n = ::write(fd, data, len);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        data += n;
        len -= static_cast<size_t>(n);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, std::strlen(text));
}

// Writes the crash file of event `event` into `path`; false when it cannot be created.
bool writeCrashFile(FixedText<PATH_MAX + 64>& path, int event, const char* name, const char* reason,
                    int signal, void* const* frames, int frameCount)
{
    if (g_crash.crashPrefix[0] == '\0') {
        return false;
    }
    path.add(g_crash.crashPrefix);
    path.addNumber(::getpid());
    path.add("-");
    path.addNumber(event);
    path.add(".log");
    const int fd = ::open(path.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    writeText(fd, "name=");
    writeText(fd, name);
    writeText(fd, "\nreason=");
    writeText(fd, reason);
    writeText(fd, "\n");
    if (signal != 0) {
        FixedText<32> line;
        line.add("signal=");
        line.addNumber(signal);
        line.add("\n");
        writeText(fd, line.data);
    }
    for (int i = 0; i < frameCount; ++i) {
        writeText(fd, "frame=");
        ::backtrace_symbols_fd(frames + i, 1, fd); // writes the symbol text and a newline
    }
    ::close(fd);
    return true;
}

// Starts "<reporter> --crash-report <file>" and does not wait for it: the reporter outlives
// this process. _Fork skips the atfork handlers, which are not async-signal-safe.
void startReporter(char* crashFile)
{
    if (g_crash.reporter[0] == '\0') {
        return;
    }
    const pid_t pid = ::_Fork();
    if (pid == 0) {
        // The handled signal is blocked while its handler runs, and exec keeps the mask.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        char option[] = "--crash-report";
        char* const argv[] = {g_crash.reporter, option, crashFile, nullptr};
        ::execv(g_crash.reporter, argv);
        ::_exit(127);
    }
}

void restoreDefaultActions()
{
    struct sigaction dfl {
    };
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig : kHandledSignals) {
        sigaction(sig, &dfl, nullptr);
    }
}

// Ends the process with the default action of `sig`: returning from a fault handler would
// only run the faulting instruction again, so the signal is raised anew, unblocked.
void reraiseWithDefaultAction(int sig)
{
    restoreDefaultActions();
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    // SIGABRT, SIGSEGV and the rest all terminate by default; this is never reached.
    ::_exit(128 + sig);
}

uintptr_t faultAddress(void* context)
{
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

// The handler's own frames sit above the kernel's signal-return trampoline, and the frame
// below it is the interrupted code, whose address is the one in the signal context. The
// count of frames to skip differs between builds (the sanitizers add an interceptor frame
// around backtrace()), so the interrupted frame is found by its address.
int firstFrameOfSignal(void* const* frames, int count, void* context)
{
    const uintptr_t pc = faultAddress(context);
    for (int i = 0; pc != 0 && i < count; ++i) {
        if (reinterpret_cast<uintptr_t>(frames[i]) == pc) {
            return i;
        }
    }
    // This handler and the trampoline.
    return std::min(2, count);
}

void signalHandler(int sig, siginfo_t* /*info*/, void* context)
{
    const int event = g_crash.events.fetch_add(1) + 1;
    if (event > kMaxEvents) {
        reraiseWithDefaultAction(sig);
        return;
    }
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    const int first = firstFrameOfSignal(frames, count, context);

    FixedText<64> reason;
    reason.add("Signal ");
    reason.addNumber(sig);
    reason.add(" was raised.");
    FixedText<PATH_MAX + 64> path;
    if (writeCrashFile(path, event, CrashReport::SignalExceptionName, reason.data, sig,
                       frames + first,
                       std::min(count - first, UncaughtExceptionHandler::ExcerptLength))) {
        startReporter(path.data);
    }
    reraiseWithDefaultAction(sig);
}

bool isRuntimeFrame(void* address)
{
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return false;
    }
    const char* file = info.dli_fname;
    return std::strstr(file, "libstdc++") != nullptr || std::strstr(file, "libc++") != nullptr ||
           std::strstr(file, "libgcc_s") != nullptr || std::strstr(file, "libasan") != nullptr ||
           std::strstr(file, "libubsan") != nullptr;
}

// Above the thrower lie this handler and the C++ runtime's terminate and throw machinery
// (plus the sanitizers' interceptor of __cxa_throw): skip our frames, then the runtime's.
int firstFrameOfThrow(void* const* frames, int count)
{
    int i = 0;
    while (i < count && !isRuntimeFrame(frames[i])) {
        ++i;
    }
    if (i == count) {
        return std::min(1, count); // a statically linked runtime: skip only this handler
    }
    while (i < count && isRuntimeFrame(frames[i])) {
        ++i;
    }
    return i;
}

std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

void describeCurrentException(std::string& name, std::string& reason)
{
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        name = "std::terminate";
        reason = "terminate called without an active exception";
        return;
    }
    name = "unknown";
    if (const std::type_info* type = abi::__cxa_current_exception_type()) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        name = (status == 0 && demangled != nullptr) ? demangled : type->name();
        std::free(demangled);
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "Uncaught exception of type " + name;
    }
    name = oneLine(name);
    reason = oneLine(reason);
}

// Terminate handlers do not run in a signal context, so the texts may be built normally;
// only the writing and the reporter's start share the signal path's code.
[[noreturn]] void terminateHandler()
{
    // abort() below must end the process, not come back as a second crash event.
    struct sigaction dfl {
    };
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGABRT, &dfl, nullptr);

    const int event = g_crash.events.fetch_add(1) + 1;
    if (event <= kMaxEvents) {
        void* frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        const int first = firstFrameOfThrow(frames, count);
        std::string name;
        std::string reason;
        describeCurrentException(name, reason);
        FixedText<PATH_MAX + 64> path;
        if (writeCrashFile(path, event, name.c_str(), reason.c_str(), 0, frames + first,
                           std::min(count - first, UncaughtExceptionHandler::ExcerptLength))) {
            startReporter(path.data);
        }
    }
    std::abort();
}

QString selfExecutable()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return QStringLiteral("/proc/self/exe");
    }
    return QFile::decodeName(QByteArray(buffer, n));
}

} // namespace

void InstallCrashHandlers()
{
    InstallCrashHandlers(selfExecutable());
}

void InstallCrashHandlers(const QString& reporterProgram)
{
    if (!copyInto(g_crash.crashPrefix, QFile::encodeName(AppPaths::dataDir() + "/crash-"))) {
        LPLOG(lcCommon) << "crash files disabled: the profile path is too long";
        g_crash.crashPrefix[0] = '\0';
    }
    if (!copyInto(g_crash.reporter, QFile::encodeName(reporterProgram))) {
        LPLOG(lcCommon) << "crash reporter disabled: bad program path " << reporterProgram;
        g_crash.reporter[0] = '\0';
    }

    // The first backtrace() loads the unwinder and allocates; do it now, not in a handler.
    void* warmUp[4];
    ::backtrace(warmUp, 4);

    // A stack overflow leaves no stack to run the handler on; it gets a stack of its own.
    if (g_crash.altStack == nullptr) {
        g_crash.altStack = new char[kAltStackSize];
    }
    stack_t stack{};
    stack.ss_sp = g_crash.altStack;
    stack.ss_size = kAltStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
        LPLOG(lcCommon) << "sigaltstack failed: " << std::strerror(errno);
    }

    struct sigaction action {
    };
    action.sa_sigaction = signalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kHandledSignals) {
        if (sigaction(sig, &action, nullptr) != 0) {
            LPLOG(lcCommon) << "sigaction(" << sig << ") failed: " << std::strerror(errno);
        }
    }
    std::set_terminate(terminateHandler);
}

QStringList UncaughtExceptionHandler::backtrace()
{
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    // Start at the caller: its frame is the one holding our return address.
    const void* caller = __builtin_return_address(0);
    int first = 1;
    for (int i = 0; i < count; ++i) {
        if (frames[i] == caller) {
            first = i;
            break;
        }
    }
    QStringList excerpt;
    const int n = std::max(0, std::min(count - first, ExcerptLength));
    if (n == 0) {
        return excerpt;
    }
    char** symbols = ::backtrace_symbols(frames + first, n);
    for (int i = 0; i < n; ++i) {
        const auto address = reinterpret_cast<quintptr>(frames[first + i]);
        excerpt.append(symbols != nullptr ? QString::fromLocal8Bit(symbols[i])
                                          : QStringLiteral("0x%1").arg(address, 0, 16));
    }
    std::free(symbols);
    return excerpt;
}
