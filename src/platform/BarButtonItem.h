#pragma once
// One item of a navigation bar: a title or an icon with an action, or a custom widget of the
// screen's own. The bar shows it as a QToolButton named "leftBarButton"/"rightBarButton"
// unless the item has an object name.
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class BarButtonItem : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    BarButtonItem(const QString& title, Action action, QObject* parent = nullptr);
    BarButtonItem(const QIcon& icon, Action action, QObject* parent = nullptr);
    // The item shows customView itself (the bar reparents it while it is shown); the item
    // deletes the view when it goes.
    explicit BarButtonItem(QWidget* customView, QObject* parent = nullptr);
    ~BarButtonItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon& icon);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void setAction(Action action) { m_action = std::move(action); }
    QWidget* customView() const { return m_customView; }

    // Runs the action (the bar's button calls it on click).
    void trigger();

signals:
    void changed();

private:
    QString m_title;
    QIcon m_icon;
    bool m_enabled = true;
    Action m_action;
    QPointer<QWidget> m_customView;
};
