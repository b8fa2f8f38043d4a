#pragma once
// Named notifications posted to observers, delivered on the posting thread. An observer is
// tied to a receiver object and goes away with it.
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Adds an observer; returns a token for removeObserver(token).
    int addObserver(const QString& name, QObject* receiver, Handler handler);
    void removeObserver(int token);
    // Removes every observation made for receiver.
    void removeObserver(QObject* receiver);
    void postNotification(const QString& name, const QVariant& object = {},
                          const QVariantMap& userInfo = {});

private:
    NotificationCenter() = default;
    struct Entry {
        int token;
        QString name;
        QPointer<QObject> receiver;
        bool hadReceiver;
        Handler handler;
    };
    QMutex m_mutex;
    std::vector<Entry> m_entries;
    int m_nextToken = 1;
};
