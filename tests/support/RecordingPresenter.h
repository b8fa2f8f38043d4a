#pragma once
// A request presenter for windowless tests: it keeps the overlays and alerts the layers ask
// for, as the window's presenter would show them (one alert per message while it is up,
// self-closing notices go after a delay), and lets a test tap an alert's buttons.
#include "net/RequestPresenter.h"
#include "platform/Dispatch.h"

#include <QList>
#include <QMutex>
#include <QStringList>
#include <atomic>
#include <memory>
#include <utility>

namespace testsupport
{

class RecordingPresenter : public RequestPresenter,
                           public std::enable_shared_from_this<RecordingPresenter>
{
public:
    struct Alert {
        int id = 0;
        QString title;
        QString message;
        QString cancelButton;
        QString otherButton;
        bool messageAlignmentLeft = false;
        bool autoDismiss = false;
        ButtonHandler handler;

        // The button titles in index order.
        QStringList buttons() const
        {
            QStringList titles;
            for (const QString& title : {cancelButton, otherButton}) {
                if (!title.isNull()) {
                    titles << title;
                }
            }
            return titles;
        }
    };

    // Installs a new recording presenter for the layers; uninstall() puts back the presenter
    // it replaced, so that the screen tests of the same program still show their alerts.
    static std::shared_ptr<RecordingPresenter> install()
    {
        if (!replaced()) {
            replaced() = RequestPresenter::current();
        }
        auto presenter = std::make_shared<RecordingPresenter>();
        RequestPresenter::install(presenter);
        return presenter;
    }
    static void uninstall() { RequestPresenter::install(std::exchange(replaced(), nullptr)); }

    void startIndicator(WaitId wait, const QString& title, QObject*) override
    {
        QMutexLocker lock(&m_mutex);
        m_waits << wait;
        m_indicatorTitles << title;
    }
    void stopIndicator(WaitId wait) override
    {
        QMutexLocker lock(&m_mutex);
        m_waits.removeAll(wait);
    }
    // Without a window every wait stands over the same (no) screen: a failure ends them all.
    void stopIndicatorWithItsOverlay(WaitId wait) override
    {
        QMutexLocker lock(&m_mutex);
        if (m_waits.contains(wait)) {
            m_waits.clear();
        }
    }
    void stopAllIndicators() override
    {
        QMutexLocker lock(&m_mutex);
        m_waits.clear();
    }
    void showMessage(const QString& message, const QString& button) override
    {
        add({0, QString(), message, button, QString(), false, false, {}});
    }
    void showMessageAutoDismiss(const QString& message, ButtonHandler handler) override
    {
        add({0, QString(), message, QString(), QString(), false, true, std::move(handler)});
    }
    void showTitle(const QString& title, const QString& message, const QString& cancelButton,
                   const QString& otherButton, bool messageAlignmentLeft,
                   ButtonHandler handler) override
    {
        add({0, title, message, cancelButton, otherButton, messageAlignmentLeft, false,
             std::move(handler)});
    }

    void withdrawMessage(const QString& message) override
    {
        std::weak_ptr<RecordingPresenter> self = weak_from_this();
        dispatchMain([self, message] {
            if (auto presenter = self.lock()) {
                QMutexLocker lock(&presenter->m_mutex);
                presenter->m_alerts.removeIf([&](const Alert& a) { return a.message == message; });
                presenter->m_withdrawn << message;
            }
        });
    }
    // The messages withdrawn, in order.
    QStringList withdrawn() const
    {
        QMutexLocker lock(&m_mutex);
        return m_withdrawn;
    }

    // Waits under the overlay now.
    int indicatorCount() const
    {
        QMutexLocker lock(&m_mutex);
        return int(m_waits.size());
    }
    // The title of every overlay started.
    QStringList indicatorTitles() const
    {
        QMutexLocker lock(&m_mutex);
        return m_indicatorTitles;
    }
    // The alerts up now, oldest first.
    QList<Alert> alerts() const
    {
        QMutexLocker lock(&m_mutex);
        return m_alerts;
    }
    QStringList alertTexts() const
    {
        QStringList texts;
        for (const Alert& alert : alerts()) {
            texts << alert.message;
        }
        return texts;
    }
    bool isVisible() const { return !alerts().isEmpty(); }
    // The message of every alert shown since the presenter was installed or last cleared,
    // including those that have closed by themselves: a notice that closes after a few
    // milliseconds may be gone before a slow test run looks.
    QStringList shownTexts() const
    {
        QMutexLocker lock(&m_mutex);
        return m_shown;
    }

    // Taps a button of the latest alert: it closes and its handler gets the index. False
    // when no alert is up or it has no such button.
    bool tap(int buttonIndex)
    {
        Alert alert;
        {
            QMutexLocker lock(&m_mutex);
            if (m_alerts.isEmpty() || buttonIndex < 0 ||
                buttonIndex >= m_alerts.last().buttons().size()) {
                return false;
            }
            alert = m_alerts.takeLast();
        }
        if (alert.handler) {
            alert.handler(buttonIndex);
        }
        return true;
    }
    // Closes every alert and forgets those shown; no handler runs.
    void removeAll()
    {
        QMutexLocker lock(&m_mutex);
        m_alerts.clear();
        m_shown.clear();
    }
    void setAutoDismissDelay(int ms) { m_autoDismissMs = ms; }

private:
    static std::shared_ptr<RequestPresenter>& replaced()
    {
        static std::shared_ptr<RequestPresenter> presenter;
        return presenter;
    }

    void add(Alert alert)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_shown << alert.message;
            for (const Alert& shown : m_alerts) {
                if (shown.message == alert.message) {
                    return;
                }
            }
            alert.id = ++m_lastId;
            m_alerts << alert;
        }
        if (alert.autoDismiss) {
            std::weak_ptr<RecordingPresenter> self = weak_from_this();
            dispatchAfter(m_autoDismissMs, [self, id = alert.id] {
                if (auto presenter = self.lock()) {
                    presenter->closeByItself(id);
                }
            });
        }
    }

    void closeByItself(int id)
    {
        ButtonHandler handler;
        {
            QMutexLocker lock(&m_mutex);
            for (qsizetype i = 0; i < m_alerts.size(); ++i) {
                if (m_alerts.at(i).id == id) {
                    handler = m_alerts.takeAt(i).handler;
                    break;
                }
            }
        }
        if (handler) {
            handler(-1);
        }
    }

    mutable QMutex m_mutex;
    QList<WaitId> m_waits;
    QStringList m_indicatorTitles;
    QList<Alert> m_alerts;
    QStringList m_shown;
    QStringList m_withdrawn;
    int m_lastId = 0;
    std::atomic<int> m_autoDismissMs{100};
};

} // namespace testsupport
