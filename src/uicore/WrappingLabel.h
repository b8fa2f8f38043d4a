#pragma once
// A label of plain text whose lines wrap at word boundaries and, where one word is wider than
// the label (a stack frame's symbol, a long address), inside the word: nothing is cut off at
// either side. Line breaks in the text start new lines; lines are aligned as the label's
// horizontal alignment says, the whole block as its vertical one.
#include <QLabel>

class QTextLayout;

class WrappingLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines of width; returns the height the lines take.
    qreal layOut(QTextLayout& layout, qreal width) const;
};
