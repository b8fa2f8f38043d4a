#pragma once
// The drawn bar of the terminal settings tab bar: one TabBarButton per page, equally wide, over
// a highlight that jumps under the chosen one, on the accent background.
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>

class TabBarItem;

// A tab's button: its page's title under its image; it follows the tab item's changes.
class TabBarButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TabBarButton(QWidget* parent = nullptr);
    void setTabItem(TabBarItem* item);
    TabBarItem* tabItem() const { return m_item; }

private:
    void copyItem();

    QPointer<TabBarItem> m_item;
};

class TabBar : public QWidget
{
    Q_OBJECT
public:
    explicit TabBar(QWidget* parent = nullptr);

    // The number of places (3 or 4); places the highlight under the first.
    void setSubCount(int subCount);
    int subCount() const { return m_subCount; }
    int count() const { return m_count; }
    // Adds a button for a page while places are free; later calls add nothing.
    void addTabBarButtonWithItem(TabBarItem* item);
    TabBarButton* selectedButton() const { return m_selected; }
    QList<TabBarButton*> buttons() const { return m_buttons; }
    QWidget* selectedImageView() const { return m_highlight; }

    // A touch on a button: tells the delegate of a change of tab and moves the highlight.
    void btnCliked(TabBarButton* button);

    std::function<void(TabBar*, int from, int to)> didSelectButton;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Keeps the bar over the whole of the platform bar it lies on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    int m_subCount = 0;
    int m_count = 0;
    QList<TabBarButton*> m_buttons;
    TabBarButton* m_selected = nullptr;
    QWidget* m_highlight = nullptr;
};
