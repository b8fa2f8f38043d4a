#pragma once
// A cared-for child's row: the selection mark (tag 100) and the name (tag 200) on a front that a
// swipe to the left moves off its delete button, where the child may be deleted.
#include "ui/SwipeActionCell.h"

class Button;
class QLabel;

class CaredChildCell : public SwipeActionCell
{
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    explicit CaredChildCell(const QString& reuseIdentifier);

    Button* mark() const { return m_mark; }
    // Browsing shows no mark; the name then starts where the mark stood.
    void setMarkShown(bool shown);
    QLabel* name() const { return m_name; }

protected:
    void layoutFront(int w, int h) override;

private:
    Button* m_mark = nullptr;
    QLabel* m_name = nullptr;
};
