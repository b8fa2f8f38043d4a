// The crash handler against a child process that really crashes, and the reporter mode
// against the sandbox service.
#include "common/CrashReport.h"
#include "common/CrashReporter.h"
#include "common/UncaughtExceptionHandler.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace
{

// One way for the child to die, with the traces it must leave behind. The signal and the crash
// name are separate fields because they can disagree: an uncaught exception ends the process with
// SIGABRT, while the crash file carries the exception's type.
struct CrashCase {
    // Passed to the child as its first argument and also used as the test's name suffix.
    // GoogleTest therefore needs it to be unique in the table and made of letters, digits or
    // underscores.
    const char* mode;
    int signal;           // the signal the child must die of
    const char* name;     // the crash's name in the crash file
    const char* reason;   // the reason in the crash file
    const char* function; // the crashing function, which the excerpt must name
    bool functionFirst;   // the excerpt starts at it (the handler's own frames skipped)
};

// The numbers in the reason texts are the platform's signal numbers written out, so they have to
// agree with the constant in the same row: SIGSEGV is 11, SIGFPE is 8. The exception row is the
// exception to this, since its reason is the text thrown and not a signal.
const CrashCase kCrashCases[] = {
    {"segv", SIGSEGV, CrashReport::SignalExceptionName, "Signal 11 was raised.", "crashBySegv",
     true},
    {"ill", SIGILL, CrashReport::SignalExceptionName, "Signal 4 was raised.", "crashByIll", true},
    // Raised signals pass through libc's raise() and abort() first.
    {"abort", SIGABRT, CrashReport::SignalExceptionName, "Signal 6 was raised.", "crashByAbort",
     false},
    {"fpe", SIGFPE, CrashReport::SignalExceptionName, "Signal 8 was raised.", "crashByFpe", false},
    {"pipe", SIGPIPE, CrashReport::SignalExceptionName, "Signal 13 was raised.", "crashByPipe",
     false},
    // Needs the alternate signal stack: the thread's own stack is used up.
    {"overflow", SIGSEGV, CrashReport::SignalExceptionName, "Signal 11 was raised.",
     "recurseForever", true},
    // Ends in abort(), which must not be reported a second time.
    {"exception", SIGABRT, "std::runtime_error", "crash child: uncaught exception", "throwUncaught",
     false},
};

class CrashChildTest : public ::testing::TestWithParam<CrashCase>
{
};

// Puts one frame on each line, so that a failed check prints the whole excerpt in readable form.
QString describe(const QStringList& frames)
{
    return frames.join(QLatin1Char('\n'));
}

// Runs once for each row of the table. It first checks how the child ended, then which arguments
// the reporter was started with, and last the contents of the crash file named in those arguments.
TEST_P(CrashChildTest, WritesTheCrashFileStartsTheReporterAndDiesOfTheSignal)
{
    const CrashCase& c = GetParam();
    // A new directory for each row, so that the later count of crash files sees those of this
    // child alone. It is removed with all its files when the test returns.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString recordFile = home.filePath(QStringLiteral("reporter-args.txt"));
    const QString childProgram = QStringLiteral(LUMAPOST_CRASH_CHILD);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Sends the crash file into the temporary directory. The second variable names the file
    // through which the reporter's arguments come back to the test, as the reporter is not a child
    // of this process and cannot be watched through QProcess.
    env.insert(QStringLiteral("LUMAPOST_HOME"), home.path());
    env.insert(QStringLiteral("CRASH_CHILD_RECORD"), recordFile);
    // The sanitizers would otherwise take these signals over from the handler under test.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               QStringLiteral("detect_leaks=0:handle_segv=0:handle_abort=0:handle_sigill=0:"
                              "handle_sigfpe=0:handle_sigbus=0:use_sigaltstack=0"));

    QProcess child;
    child.setProcessEnvironment(env);
    // The child's error output goes straight to the test's own, which helps when the child fails
    // before it can crash as planned.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The default reporter is the program itself; passing it explicitly tests the overload.
    QStringList args{QString::fromLatin1(c.mode)};
    // The abort and exception rows take this branch; the other five rows leave the path out and so
    // cover the default.
    if (c.signal == SIGABRT) {
        args << childProgram;
    }
    child.start(childProgram, args);
    ASSERT_TRUE(child.waitForStarted());
    // Has to be read before waitForFinished(), because QProcess gives 0 as the process id once the
    // child has ended. The id is needed for the expected file name below.
    const qint64 pid = child.processId();
    ASSERT_TRUE(child.waitForFinished(30000));
    // On Unix, QProcess reports CrashExit for a process killed by a signal and gives the signal's
    // number as the exit code. A handler that wrote its file and then left through exit() would
    // fail both checks.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(child.exitCode(), c.signal);

    // The reporter is a process of its own, and the end of the child says nothing about how far it
    // has got. Hence the wait of up to ten seconds for its record.
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(recordFile); }, 10000))
        << "the reporter was not started";
    QFile record(recordFile);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    // The record holds one argument on each line. Entry 1 is the switch for the reporter mode and
    // entry 2 the crash file; entry 0 is only counted.
    const QStringList reporterArgs =
        QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(reporterArgs.size(), 3);
    EXPECT_EQ(reporterArgs[1], QStringLiteral("--crash-report"));
    const QString crashFile = reporterArgs[2];
    // A child with process id 4321 must have written crash-4321-1.log in the temporary directory.
    EXPECT_EQ(crashFile, home.filePath(QStringLiteral("crash-%1-1.log").arg(pid)));
    // Only one event: no second crash file for the abort() that ends an exception.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("crash-*")}).size(), 1);

    const std::optional<CrashReport> report = CrashReport::read(crashFile);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->name, QString::fromLatin1(c.name));
    EXPECT_EQ(report->reason, QString::fromLatin1(c.reason));
    // Decides by the recorded name, not by how the child died. In the exception row the process
    // ends with SIGABRT, yet the file must hold signal 0.
    const bool isSignal = report->name == QLatin1String(CrashReport::SignalExceptionName);
    EXPECT_EQ(report->signal, isSignal ? c.signal : 0);
    // Has to stop the test when it fails, since first() below needs at least one frame.
    ASSERT_FALSE(report->frames.isEmpty());
    EXPECT_LE(report->frames.size(), UncaughtExceptionHandler::ExcerptLength);
    const QString function = QString::fromLatin1(c.function);
    // When the fault happens inside the function itself, that function must be the top frame,
    // which shows that the handler left out its own frames.
    if (c.functionFirst) {
        EXPECT_TRUE(report->frames.first().contains(function))
            << describe(report->frames).toStdString();
    } else {
        // Here frames of libc or of the C++ runtime come first, so the function may stand anywhere
        // but must appear exactly once. The overflow row could not use this check: its recursion
        // puts the same function into many frames.
        EXPECT_TRUE(report->frames.filter(function).size() == 1)
            << describe(report->frames).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CrashChildTest, ::testing::ValuesIn(kCrashCases),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                             // Gives readable names, such as
                             // Modes/CrashChildTest.WritesTheCrashFileStartsTheReporterAndDiesOfTheSignal/segv,
                             // in place of bare indexes.
                             return std::string(info.param.mode);
                         });

TEST(CrashHandlerBacktrace, StartsAtTheCaller)
{
    // Called directly, with no crash under way. The first frame must not mention the class, so the
    // function has to drop its own frame from the excerpt.
    const QStringList excerpt = UncaughtExceptionHandler::backtrace();
    ASSERT_FALSE(excerpt.isEmpty());
    EXPECT_LE(excerpt.size(), UncaughtExceptionHandler::ExcerptLength);
    EXPECT_FALSE(excerpt.first().contains(QStringLiteral("UncaughtExceptionHandler")));
}

// ---------------------------------------------------------------------------------------------

class CrashReporterTest : public ::testing::Test
{
protected:
    // Starts the server before anything asks for its port, then points the connector at it. The
    // crash file is written by hand here, so these tests need no process that really crashes.
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        // Answers the command pair 1 and 4 with an empty map. The sending test looks for the same
        // pair in the request it receives.
        server.setHandler(1, 4, [](const QVariantMap&) { return QVariantMap(); });
        GateTransport::resetForTesting();
        Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));
        // Stands in for the real exit, which would end the test program. The lambda holds this, so
        // TearDown has to take it out again before the fixture is destroyed.
        CrashReporter::setExitFunction([this](int status) { exitStatuses.append(status); });

        ASSERT_TRUE(dir.isValid());
        crashFile = dir.filePath(QStringLiteral("crash-1-1.log"));
        QFile file(crashFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One key and value on each line, with the frame key repeated in stack order. The QFile
        // closes at the end of SetUp, which flushes the text before the reporter reads it.
        file.write("name=UncaughtExceptionHandlerSignalExceptionName\n"
                   "reason=Signal 11 was raised.\n"
                   "signal=11\n"
                   "frame=lumapost(_Z4drawv+0x1c) [0x55d0c0ffee01]\n"
                   "frame=lumapost(main+0x2a) [0x55d0c0ffee02]\n");
    }

    void TearDown() override
    {
        CrashReporter::setExitFunction({});
        testsupport::RecordingPresenter::uninstall();
        GateTransport::resetForTesting();
    }

    // Runs the reporter and taps the crash alert's button (0 quit, 1 send) when it shows.
    int runAndTap(int buttonIndex)
    {
        // runReporter() returns only after the alert has been answered, so the tap cannot follow
        // the call. The timer does it from the event loop that runs in the meantime.
        auto* tapper = new QTimer();
        tapper->setInterval(5);
        QObject::connect(tapper, &QTimer::timeout, [this, tapper, buttonIndex] {
            const auto alerts = presenter->alerts();
            // No alert yet: the next tick, 5 ms later, looks again.
            if (alerts.isEmpty()) {
                return;
            }
            // Stopped before the tap, so that no later tick can answer a second time. The texts
            // are copied first as well, for the tests to compare after the reporter has returned.
            tapper->stop();
            alertTitle = alerts.last().title;
            alertText = alerts.last().message;
            alertButtons = alerts.last().buttons();
            presenter->tap(buttonIndex);
        });
        tapper->start();
        const int status = CrashReporter::runReporter(crashFile);
        delete tapper;
        return status;
    }

    sandbox::SandboxServer server;
    QTemporaryDir dir;
    QString crashFile;
    // The statuses handed to the exit function, in order. A list with a single 0 shows that the
    // exit was asked for once, not merely that it was asked for.
    QList<int> exitStatuses;
    // Installed while the fixture is built, thus before SetUp, and uninstalled in TearDown.
    std::shared_ptr<testsupport::RecordingPresenter> presenter =
        testsupport::RecordingPresenter::install();
    QString alertTitle;
    QString alertText;
    QStringList alertButtons;
};

// Follows one report all the way: the crash file is read, shown in the alert, sent to the server
// and then deleted.
TEST_F(CrashReporterTest, SendSendsTheReportThenExitsZero)
{
    EXPECT_EQ(runAndTap(1), 0);
    EXPECT_EQ(exitStatuses, QList<int>{0});
    EXPECT_FALSE(QFile::exists(crashFile));

    // The expected form of the two frames: round brackets around them, four blanks and quotes for
    // each, and a comma after all but the last. The alert and the request must both carry exactly
    // this text.
    const QString excerpt = QStringLiteral("(\n    \"lumapost(_Z4drawv+0x1c) [0x55d0c0ffee01]\",\n"
                                           "    \"lumapost(main+0x2a) [0x55d0c0ffee02]\"\n)");
    EXPECT_EQ(alertTitle, QStringLiteral("异常提示"));
    EXPECT_EQ(alertButtons, (QStringList{QStringLiteral("退出"), QStringLiteral("发送")}));
    EXPECT_EQ(alertText,
              QStringLiteral("APP出现异常，不能正常运行。请点击“发送”将异常提交给我们.\n\n"
                             "详细信息如下:\nSignal 11 was raised.\n") +
                  excerpt + QLatin1Char('\n'));

    const auto requests = server.receivedRequests();
    ASSERT_EQ(requests.size(), 1);
    const QVariantMap& request = requests.first().json;
    EXPECT_EQ(request.value(QStringLiteral("command")).toInt(), 1);
    EXPECT_EQ(request.value(QStringLiteral("command2")).toInt(), 4);
    const QVariantMap context = request.value(QStringLiteral("context")).toMap();
    // QVariantMap keeps its keys sorted, so the list is alphabetical whatever order they were
    // inserted in. Comparing the whole list also rules out extra keys.
    EXPECT_EQ(context.keys(), (QStringList{QStringLiteral("app_version"), QStringLiteral("context"),
                                           QStringLiteral("model"), QStringLiteral("version")}));
    EXPECT_EQ(context.value(QStringLiteral("context")).toString(),
              QStringLiteral("Signal 11 was raised.-") + excerpt);
    EXPECT_EQ(context.value(QStringLiteral("model")).toString(), QSysInfo::machineHostName());
    EXPECT_EQ(context.value(QStringLiteral("version")).toString(), QSysInfo::productVersion());
}

// The exit status is 0 here too, so only the empty request list tells quitting from sending.
TEST_F(CrashReporterTest, QuitExitsZeroWithoutSending)
{
    EXPECT_EQ(runAndTap(0), 0);
    EXPECT_EQ(exitStatuses, QList<int>{0});
    EXPECT_TRUE(server.receivedRequests().isEmpty());
}

// Calls runReporter() directly, because no alert will appear for a timer to tap. Failure shows in
// the return value 1 alone: the exit function is not called.
TEST_F(CrashReporterTest, UnreadableFileEndsAtOnce)
{
    EXPECT_EQ(CrashReporter::runReporter(dir.filePath(QStringLiteral("missing.log"))), 1);
    EXPECT_TRUE(exitStatuses.isEmpty());
    EXPECT_TRUE(presenter->alerts().isEmpty());
}

} // namespace
