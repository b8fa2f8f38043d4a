#include "write/UnknownOutcomeAlert.h"

#include "net/RequestPresenter.h"
#include "platform/NotificationCenter.h"
#include "write/WriteExchanges.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

namespace
{
const QString kAnswered = QStringLiteral("writeAnswered");
const QString kPrefix = QStringLiteral("unknownOutcome");
// Set on a watcher while the write it was told for may still be answered.
const char* const kWriteOpen = "writeOpen";

// Stands while an alert told for subject may still be taken away; one per subject.
QObject* watcherFor(const QString& subject, bool& made)
{
    QObject* app = QCoreApplication::instance();
    const QString name = kPrefix + QLatin1Char(':') + subject;
    made = false;
    if (!subject.isEmpty()) {
        if (QObject* watcher = app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) {
            return watcher;
        }
    }
    auto* watcher = new QObject(app);
    watcher->setObjectName(subject.isEmpty() ? kPrefix : name);
    made = true;
    return watcher;
}

// Another write told of in the same words may still be answered: the alert stands for it too.
bool anotherStillOpen(const QObject* besides)
{
    const QList<QObject*> watchers =
        QCoreApplication::instance()->findChildren<QObject*>(Qt::FindDirectChildrenOnly);
    return std::any_of(watchers.cbegin(), watchers.cend(), [besides](const QObject* watcher) {
        return watcher != besides && watcher->objectName().startsWith(kPrefix) &&
               watcher->property(kWriteOpen).toBool();
    });
}

void withdraw(QObject* watcher)
{
    if (!watcher || watcher->objectName().isEmpty()) {
        return;
    }
    // Gone for the lookup at once; deleted once the notice that reached it has been delivered.
    watcher->setObjectName(QString());
    if (!anotherStillOpen(watcher)) {
        RequestPresenter::current()->withdrawMessage(UnknownOutcomeAlert::text());
    }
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
    watcher->setProperty(kWriteOpen, write.isOpen());
    if (made && !subject.isEmpty()) {
        NotificationCenter::defaultCenter().addObserver(kAnswered, watcher,
                                                        [guard, subject](const Notification& note) {
                                                            if (note.object.toString() == subject) {
                                                                withdraw(guard);
                                                            }
                                                        });
    }
    write.whenEnded(watcher, [guard, write, subject] {
        if (guard) {
            guard->setProperty(kWriteOpen, false);
        }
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
