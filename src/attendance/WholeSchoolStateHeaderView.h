#pragma once
// The whole-school header of a state page: the count of the page's state over every group; a
// tap anywhere on it asks for every student of the state.
#include <QLabel>
#include <QWidget>
#include <functional>

class WholeSchoolStateHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit WholeSchoolStateHeaderView(QWidget* parent = nullptr);

    static WholeSchoolStateHeaderView* headerViewWithTableView(QWidget* tableView);

    int allNumebr() const { return m_allNumebr; }
    void setAllNumebr(int number);
    void returnSuccess(std::function<void()> block) { m_block = std::move(block); }
    QLabel* allNumberLabel() const { return m_allNumberLabel; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_allNumebr = 0;
    std::function<void()> m_block;
    QLabel* m_allNumberLabel;
};
