// The baseline of the start-up measure: a Qt Widgets program that shows one label in a window
// of the app's size. With --exit-when-shown it prints the milliseconds from the start of main
// to the label's first paint and ends, as the app does. With --idle-rss-ms N it prints its
// resident memory in kB after N ms shown, and ends.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace
{
class ShownReporter : public QObject
{
public:
    explicit ShownReporter(const QElapsedTimer& clock) : m_clock(clock) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, [this] {
                std::printf("%lld\n", static_cast<long long>(m_clock.elapsed()));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_clock;
    bool m_done = false;
};
} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    // The same script as the app's first screen, so both load the same fonts.
    QLabel label(QStringLiteral("登录"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(375, 667);
    ShownReporter reporter(clock);
    if (QApplication::arguments().contains(QStringLiteral("--exit-when-shown"))) {
        label.installEventFilter(&reporter);
    }
    const QStringList args = QApplication::arguments();
    const qsizetype idleAt = args.indexOf(QStringLiteral("--idle-rss-ms"));
    if (idleAt >= 0) {
        QTimer::singleShot(args.value(idleAt + 1).toInt(), [] {
            QFile status(QStringLiteral("/proc/self/status"));
            long kb = -1;
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : status.readAll().split('\n')) {
                    if (line.startsWith("VmRSS:")) {
                        kb = line.mid(6).trimmed().split(' ').value(0).toLong();
                    }
                }
            }
            std::printf("%ld\n", kb);
            std::fflush(stdout);
            std::_Exit(0);
        });
    }
    label.show();
    return app.exec();
}
