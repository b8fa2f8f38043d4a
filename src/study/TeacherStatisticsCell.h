#pragma once
// A tile of the grade statistics: the name of a figure and its value. A value too wide for the
// tile (a service's absurd count, say) is drawn smaller, and cut with "…" only below a size
// that can still be read, so that it never leaves the tile or widens the grid.
#include <QLabel>

class TeacherStatisticsCell : public QWidget
{
    Q_OBJECT
public:
    explicit TeacherStatisticsCell(QWidget* parent = nullptr);

    QLabel* statisticsTitleLbl() const { return m_statisticsTitleLbl; }
    QLabel* numberLbl() const { return m_numberLbl; }
    void setNumber(const QString& text);
    QString number() const { return m_number; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitNumber();

    QLabel* m_statisticsTitleLbl;
    QLabel* m_numberLbl;
    QString m_number;
    QFont m_numberFont;
};
