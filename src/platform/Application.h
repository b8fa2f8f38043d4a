#pragma once
// The application object: the key window, the network-activity indicator, the icon badge
// (shown in the window title), the memory-warning notice and whether the program is in front.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>

class Application : public QObject
{
    Q_OBJECT
public:
    static Application& sharedApplication();

    // The name of the memory-warning notification posted through the notification center.
    static QString didReceiveMemoryWarningNotification();

    QWidget* keyWindow() const { return m_window; }
    void setKeyWindow(QWidget* window);

    bool isNetworkActivityIndicatorVisible() const { return m_activity; }
    void setNetworkActivityIndicatorVisible(bool visible);

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number);

    enum class State { Active, Inactive, Background };
    // Active while one of the program's windows has the focus; Background while the key
    // window is minimised or the platform hides the program; Inactive otherwise.
    State applicationState() const;
    // Tests pin the state; nullopt follows the platform again.
    void setApplicationStateForTesting(std::optional<State> state) { m_stateOverride = state; }

    // Posts the memory warning on the main queue, as the system would.
    void simulateMemoryWarning();

    // While ignoring (calls nest), taps, keys and wheel turns reach no widget.
    void beginIgnoringInteractionEvents();
    void endIgnoringInteractionEvents();
    bool isIgnoringInteractionEvents() const { return m_ignoringInteraction > 0; }

signals:
    void networkActivityChanged(bool visible);
    void badgeChanged(int number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Application() = default;
    void updateTitle();
    QPointer<QWidget> m_window;
    bool m_activity = false;
    int m_badge = 0;
    int m_ignoringInteraction = 0;
    std::optional<State> m_stateOverride;
};
