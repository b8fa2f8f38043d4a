#pragma once
// The bar over a navigation stack: back button ("backButton"), left items, a centred title
// ("navigationTitle") and right items, showing the navigation item of the top screen.
#include "platform/NavigationItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>

class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit NavigationBar(QWidget* parent = nullptr);

    // Shows item; the back button shows (with backTitle) when showBack and the item has no
    // left items and does not hide it.
    void setItem(NavigationItem* item, const QString& backTitle, bool showBack);
    NavigationItem* item() const { return m_item; }
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }

    // A picture drawn under the bar: its margins stay unstretched, the middle is tiled.
    void setBackgroundImage(const QPixmap& image, const QMargins& capInsets);

    QToolButton* backButton() const { return m_back; }
    // Where the back button and the left items sit: the way off the screen.
    QWidget* leftSide() const { return m_leftBox; }
    // Shows the title as it fits: a title too long for the room between the side items ends
    // in "…" before the item's kept end.
    QLabel* titleLabel() const { return m_title; }
    // The title in full, however it is shown.
    QString fullTitle() const { return m_fullTitle; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void clearSide(QHBoxLayout* side);
    void fillSide(QHBoxLayout* side, const QList<BarButtonItem*>& items,
                  const QString& defaultName);
    void placeTitle();

    QPixmap m_background;
    QMargins m_backgroundInsets;
    QPointer<NavigationItem> m_item;
    QMetaObject::Connection m_itemConnection;
    QString m_backTitle;
    bool m_showBack = false;
    std::function<void()> m_backAction;
    QToolButton* m_back;
    QLabel* m_title;
    QString m_fullTitle;
    int m_titleKeptEnd = 0;
    QPointer<QWidget> m_titleView;
    QWidget* m_leftBox;
    QWidget* m_rightBox;
    QHBoxLayout* m_left;
    QHBoxLayout* m_right;
};
