#pragma once
// Fitting a label's text on one line by shrinking its font.
class QLabel;

class LabelFitting
{
public:
    // One line; the font shrinks (down to 6 points) until the text fits the label's width.
    static void sizeToFitOneLine(QLabel* label);
};
