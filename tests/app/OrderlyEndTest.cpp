// The program ended by a signal, as a desktop session or a terminal ends it, leaves no push
// socket behind; one left by an earlier run that did not end in order is replaced at start.
#include "sandbox/PushSender.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using testsupport::waitUntil;

namespace
{

// A socket file that nobody serves, as a killed run leaves it.
bool leaveStaleSocket(const QString& path)
{
    // An AF_UNIX socket leaves a file at its bound path. Binding without listening and then
    // closing gives exactly a leftover: the file stays, yet a connection to it is refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The comparison is >= so that one byte stays for the terminating zero, which the
    // zero-initialised address already holds after the copied name.
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound && QFile::exists(path);
}

// Tells a live server from a leftover file: connecting succeeds just when somebody listens. The
// 200 ms limit lets waitUntil ask again soon.
bool served(const QString& name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(200);
}

} // namespace

TEST(OrderlyEndTest, SignalledProgramRemovesItsPushSocket)
{
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        QTemporaryDir profile;
        ASSERT_TRUE(profile.isValid());
        // Qt places a bare local server name under the temporary directory, so name is for
        // connecting and path for looking at the file.
        const QString name = sandbox::pushSocketName(profile.path());
        const QString path = QDir::tempPath() + QLatin1Char('/') + name;
        ASSERT_TRUE(leaveStaleSocket(path));

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LUMAPOST_HOME"), profile.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(
            QStringLiteral(LUMAPOST_PROGRAM),
            {QStringLiteral("--sandbox"), QStringLiteral("--launch-wait-ms"), QStringLiteral("0")});
        ASSERT_TRUE(program.waitForStarted(10000));
        // The signal must wait for this: sent earlier, it could end the program before it had a
        // socket to remove.
        EXPECT_TRUE(waitUntil([&] { return served(name); }, 60000))
            << "the stale socket was not replaced";

        ::kill(pid_t(program.processId()), sig);
        EXPECT_TRUE(program.waitForFinished(60000));
        // A process that dies of the signal itself is reported as CrashExit, so NormalExit with
        // code 0 shows that the signal was turned into an ordinary end.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(path)) << program.readAll().right(2000).toStdString();
        // Reached with a live process when the wait above ran out; it is ended here so that it
        // does not outlive its profile directory.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        QFile::remove(path);
    }
}
