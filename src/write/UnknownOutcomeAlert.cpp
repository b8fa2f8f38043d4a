#include "write/UnknownOutcomeAlert.h"

#include "net/RequestPresenter.h"
#include "platform/NotificationCenter.h"
#include "write/WriteExchanges.h"

#include <QCoreApplication>
#include <QPointer>

namespace
{
const QString kAnswered = QStringLiteral("writeAnswered");

// Stands while an alert told for subject may still be taken away; one per subject.
QObject* watcherFor(const QString& subject, bool& made)
{
    QObject* app = QCoreApplication::instance();
    const QString name = QStringLiteral("unknownOutcome:") + subject;
    made = false;
    if (!subject.isEmpty()) {
        if (QObject* watcher = app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) {
            return watcher;
        }
    }
    auto* watcher = new QObject(app);
    watcher->setObjectName(name.isEmpty() ? QStringLiteral("unknownOutcome") : name);
    made = true;
    return watcher;
}

void withdraw(QObject* watcher)
{
    if (!watcher || watcher->objectName().isEmpty()) {
        return;
    }
    // Gone for the lookup at once; deleted once the notice that reached it has been delivered.
    watcher->setObjectName(QString());
    RequestPresenter::current()->withdrawMessage(UnknownOutcomeAlert::text());
    NotificationCenter::defaultCenter().removeObserver(watcher);
    watcher->deleteLater();
}
} // namespace

QString UnknownOutcomeAlert::text()
{
    return QStringLiteral("未收到答复，无法确认是否已提交成功");
}

void UnknownOutcomeAlert::tell(const WriteExchanges& write, const QString& subject)
{
    RequestPresenter::current()->showMessage(text(), QStringLiteral("确定"));
    if (!QCoreApplication::instance()) {
        return;
    }
    bool made = false;
    QObject* watcher = watcherFor(subject, made);
    QPointer<QObject> guard(watcher);
    if (made && !subject.isEmpty()) {
        NotificationCenter::defaultCenter().addObserver(kAnswered, watcher,
                                                        [guard, subject](const Notification& note) {
                                                            if (note.object.toString() == subject) {
                                                                withdraw(guard);
                                                            }
                                                        });
    }
    write.whenEnded(watcher, [guard, write, subject] {
        if (write.answered()) {
            withdraw(guard);
        } else if (subject.isEmpty() && guard) {
            // Nothing else can answer it now.
            guard->deleteLater();
        }
    });
}

void UnknownOutcomeAlert::answered(const QString& subject)
{
    if (!subject.isEmpty()) {
        NotificationCenter::defaultCenter().postNotification(kAnswered, subject);
    }
}
