/*
 * Shrinks a label's font in half-point steps, measuring the text against the contents width each
 * time, until it fits.
 */
#include "ui/LabelFitting.h"

#include <QLabel>

void LabelFitting::sizeToFitOneLine(QLabel* label)
{
    if (!label) {
        return;
    }
    label->setWordWrap(false);
    QFont f = label->font();
    const int room = label->contentsRect().width();
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(label->text()) > room) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
    }
    label->setFont(f);
}
