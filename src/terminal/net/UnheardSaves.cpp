#include "terminal/net/UnheardSaves.h"

#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <atomic>
#include <memory>

namespace
{
const QString kEnded = QStringLiteral("unheardTerminalSaveEnded");
const QString kList = QStringLiteral("list");

// Lives as long as some copy of the request's block: the last one goes when the request layer
// is done with the request, answered or not, and that may be on one of its workers.
struct Watch {
    QString imei;
    UnheardSaves::List list;
    std::atomic<bool> heard{false};

    Watch(QString i, UnheardSaves::List l) : imei(std::move(i)), list(l) {}
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    ~Watch()
    {
        if (heard.load() || !QCoreApplication::instance()) {
            return;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [imei = imei, list = list] {
                NotificationCenter::defaultCenter().postNotification(kEnded, imei,
                                                                     {{kList, int(list)}});
            },
            Qt::QueuedConnection);
    }
};
} // namespace

WriteBlock UnheardSaves::watch(const QString& imei, List list, WriteBlock done)
{
    auto watch = std::make_shared<Watch>(imei, list);
    return [watch, done = std::move(done)](const WriteResult& result) {
        watch->heard.store(true);
        if (done) {
            done(result);
        }
    };
}

void UnheardSaves::observe(QObject* receiver, List list,
                           std::function<void(const QString& imei)> ended)
{
    NotificationCenter::defaultCenter().addObserver(
        kEnded, receiver, [list, ended = std::move(ended)](const Notification& note) {
            if (note.userInfo.value(kList).toInt() == int(list) && ended) {
                ended(note.object.toString());
            }
        });
}
