#pragma once
// The reporter mode of the program: started by the crash handler with --crash-report <file>,
// it tells the user what went wrong and, if asked to, sends the crash report as request 1/4.
#include <QString>
#include <QStringList>
#include <functional>

class CrashReporter
{
public:
    // Ends the reporter with an exit status.
    using ExitFunction = std::function<void(int status)>;

    CrashReporter() = delete;

    // Reads the crash file, shows the crash alert and runs until the user's choice has been
    // carried out, then ends the process with status 0 through the exit function. Needs the
    // QApplication made by main. Returns 1 at once when the file cannot be read; returns the
    // exit status only when the exit function came back (tests).
    static int runReporter(const QString& reportFile);

    // Replaces how the reporter ends the process (default: flush and _exit); an empty
    // function restores the default.
    static void setExitFunction(ExitFunction exitFunction);

    // The stack excerpt as a list description: "(\n    \"frame\",\n    \"frame\"\n)".
    static QString excerptDescription(const QStringList& frames);
};
