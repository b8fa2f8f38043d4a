#pragma once
// CPU time of this process and every process it started (the web engine's renderer, whose
// drawing a bench's clock may not see): what a step cost the machine, which a busy machine
// stretches far less than the wall clock. Linux only; 0 where /proc cannot be read.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>

#include <unistd.h>

// Milliseconds that the tree's threads have run so far (the scheduler's own count, in
// nanoseconds, rather than the processes' times in ticks of 10 ms).
inline double processTreeCpuMs()
{
    QHash<int, int> parents;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isPid || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // The name, in brackets, may hold spaces: the fields after it are counted from its end.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1) {
            parents.insert(pid, fields.at(1).toInt());
        }
    }
    const int self = int(getpid());
    double total = 0;
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        int pid = it.key();
        while (pid > 1 && pid != self) {
            pid = parents.value(pid, 0);
        }
        if (pid != self) {
            continue;
        }
        const QString tasks = QStringLiteral("/proc/%1/task").arg(it.key());
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile schedstat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
            if (schedstat.open(QIODevice::ReadOnly)) {
                total += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
            }
        }
    }
    return total;
}

// Runs `idle` (the event loop, say) until the tree has used under a tenth of a core for 300 ms
// together, or `limitMs` have passed: the web engine has drawn what it was given.
template <class Idle> void waitUntilQuiet(Idle idle, int limitMs = 5000)
{
    QElapsedTimer waited;
    waited.start();
    double windowCpu = processTreeCpuMs();
    qint64 windowStart = 0;
    while (waited.elapsed() < limitMs) {
        idle();
        if (waited.elapsed() - windowStart < 300) {
            continue;
        }
        const double now = processTreeCpuMs();
        if (now - windowCpu < 30.0) {
            return;
        }
        windowCpu = now;
        windowStart = waited.elapsed();
    }
}
