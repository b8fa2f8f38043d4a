#pragma once
// The collapsible header of one class on the teacher's parents page: an arrow, the class's
// title with the number of its parents in the accent colour, and a button over the whole header.
#include <QString>
#include <QWidget>

class Button;
class QLabel;

class ParentsHeader : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    explicit ParentsHeader(QWidget* parent = nullptr);
    static ParentsHeader* parentsHeader() { return new ParentsHeader; }

    Button* arrowBtn() const { return m_arrowBtn; }
    QLabel* titleLabel() const { return m_titleLabel; }
    Button* clickBtn() const { return m_clickBtn; }

    QString titleString() const { return m_titleString; }
    void setTitleString(const QString& title) { m_titleString = title; }
    QString numString() const { return m_numString; }
    // Only once a title is set: the label shows the title followed by the number text.
    void setNumString(const QString& num);
    // Open: the arrow points down and is disabled; collapsed: it points right.
    void setArrowOpen(bool open);
    bool isArrowOpen() const { return m_open; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    virtual void layoutViews();
    int m_leftInset = 12;

private:
    Button* m_arrowBtn;
    QLabel* m_titleLabel;
    Button* m_clickBtn;
    QString m_titleString;
    QString m_numString;
    bool m_open = false;
};
