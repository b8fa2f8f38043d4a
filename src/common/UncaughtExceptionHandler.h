#pragma once
// The crash handler: on an uncaught C++ exception or a fatal signal it writes the reason and a
// short stack excerpt to a crash file in the profile folder, starts the reporter (this program
// with --crash-report <file>) and lets the crash take its course.
#include <QString>
#include <QStringList>

// Installs the terminate handler and the handlers of SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS
// and SIGPIPE; the reporter is this program itself. Call once, at the end of start-up, on the
// main thread (a stack overflow is reported on the thread that installed the handlers).
void InstallCrashHandlers();
// The same with another reporter program (tests); it is started as
// "<reporterProgram> --crash-report <file>".
void InstallCrashHandlers(const QString& reporterProgram);

class UncaughtExceptionHandler
{
public:
    // How many stack lines a crash report keeps.
    static constexpr int ExcerptLength = 5;

    // The symbol texts of up to five frames of the caller's stack, the caller's own first.
    static QStringList backtrace();
};
