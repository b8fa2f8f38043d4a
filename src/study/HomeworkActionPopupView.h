#pragma once
// The teacher's action popup of the homework list: "布置作业" reports 1, "作业日历" 2 and
// "筛选作业" 0; each hides the popup.
#include <QWidget>
#include <functional>

class QPushButton;

class HomeworkActionPopupView : public QWidget
{
    Q_OBJECT
public:
    explicit HomeworkActionPopupView(QWidget* parent = nullptr);

    void didPressButton(std::function<void(int)> block) { m_block = std::move(block); }
    void showAnimate();
    void hideAnimate();
    QPushButton* publishButton() const { return m_publish; }
    QPushButton* filterButton() const { return m_filter; }
    QPushButton* daysButton() const { return m_days; }

private:
    void pressButton(int kind);

    QPushButton* m_publish = nullptr;
    QPushButton* m_filter = nullptr;
    QPushButton* m_days = nullptr;
    std::function<void(int)> m_block;
};
