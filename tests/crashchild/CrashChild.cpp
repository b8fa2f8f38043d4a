// A program that really crashes, for the crash handler's tests.
//   crash_child <mode> [reporter]   installs the crash handlers (the reporter: this program
//                                   unless given) and crashes as <mode> says
//   crash_child --crash-report <f>  stands in for the reporter: writes its arguments, one per
//                                   line, to the file named by CRASH_CHILD_RECORD, and ends
// The crashing functions have names of their own so the tests can find them in the excerpt.
#include "common/UncaughtExceptionHandler.h"

#include <QFile>
#include <QSaveFile>

#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

volatile std::uintptr_t g_badAddress = 8;
volatile int g_depthLimit = INT_MAX;
volatile int g_afterCrash = 0;
// Called through a pointer so the compiler neither knows it does not return nor turns the call
// into a jump: the caller's frame then stays on the stack, named by its return address.
void (*volatile g_abort)() = std::abort;

[[gnu::noinline]] void crashBySegv()
{
    *reinterpret_cast<volatile int*>(g_badAddress) = 1;
}

[[gnu::noinline]] void crashByAbort()
{
    g_abort();
    g_afterCrash = 1;
}

[[gnu::noinline]] void crashByFpe()
{
    raise(SIGFPE);
    g_afterCrash = 1;
}

[[gnu::noinline]] void crashByIll()
{
    __builtin_trap();
}

[[gnu::noinline]] void crashByPipe()
{
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    close(fds[0]);
    const char byte = 'x';
    [[maybe_unused]] const ssize_t n = write(fds[1], &byte, 1);
}

[[gnu::noinline]] void throwUncaught()
{
    throw std::runtime_error("crash child: uncaught exception");
}

[[gnu::noinline]] int recurseForever(volatile char* previous, int depth)
{
    volatile char block[4096];
    block[0] = static_cast<char>(previous[0] + 1);
    if (depth < g_depthLimit) {
        return recurseForever(block, depth + 1) + block[0];
    }
    return block[0];
}

namespace
{

int record(int argc, char** argv)
{
    QSaveFile out(QFile::decodeName(qgetenv("CRASH_CHILD_RECORD")));
    if (!out.open(QIODevice::WriteOnly)) {
        return 2;
    }
    for (int i = 0; i < argc; ++i) {
        out.write(argv[i]);
        out.write("\n");
    }
    return out.commit() ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--crash-report") == 0) {
        return record(argc, argv);
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: crash_child <mode> [reporter]\n");
        return 2;
    }
    if (argc >= 3) {
        InstallCrashHandlers(QFile::decodeName(argv[2]));
    } else {
        InstallCrashHandlers();
    }

    const char* mode = argv[1];
    if (std::strcmp(mode, "segv") == 0) {
        crashBySegv();
    } else if (std::strcmp(mode, "abort") == 0) {
        crashByAbort();
    } else if (std::strcmp(mode, "fpe") == 0) {
        crashByFpe();
    } else if (std::strcmp(mode, "ill") == 0) {
        crashByIll();
    } else if (std::strcmp(mode, "pipe") == 0) {
        crashByPipe();
    } else if (std::strcmp(mode, "exception") == 0) {
        throwUncaught();
    } else if (std::strcmp(mode, "overflow") == 0) {
        volatile char seed = 0;
        return recurseForever(&seed, 0);
    }
    std::fprintf(stderr, "crash_child: no crash for mode %s\n", mode);
    return 3;
}
