#pragma once
// What a screen shows in the navigation bar while it is on top: title (or a title widget),
// left and right items, and whether the bar's back button is hidden.
#include "platform/BarButtonItem.h"

#include <QList>
#include <QObject>
#include <QPointer>

class NavigationItem : public QObject
{
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr) : QObject(parent) {}

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // How many of the title's last characters stay when the bar shortens a long title (a
    // count such as "等4人" that says what the shortened part stands for); 0 by default.
    int titleKeptEnd() const { return m_titleKeptEnd; }
    void setTitleKeptEnd(int characters);
    // A widget shown in place of the title; the item takes it over.
    QWidget* titleView() const { return m_titleView; }
    void setTitleView(QWidget* view);

    // The item takes the bar items over; setting a new one deletes the old one later.
    BarButtonItem* leftBarButtonItem() const;
    void setLeftBarButtonItem(BarButtonItem* item);
    BarButtonItem* rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItem* item);
    QList<BarButtonItem*> leftBarButtonItems() const;
    void setLeftBarButtonItems(const QList<BarButtonItem*>& items);
    QList<BarButtonItem*> rightBarButtonItems() const;
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);

    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

signals:
    void changed();

private:
    void replace(QList<QPointer<BarButtonItem>>& slot, const QList<BarButtonItem*>& items);
    static QList<BarButtonItem*> alive(const QList<QPointer<BarButtonItem>>& slot);

    QString m_title;
    int m_titleKeptEnd = 0;
    QPointer<QWidget> m_titleView;
    QList<QPointer<BarButtonItem>> m_left;
    QList<QPointer<BarButtonItem>> m_right;
    bool m_hidesBackButton = false;
};
