#pragma once
// Measures the reasons of a page of leave notes at one width. Shaping a text is most of what a
// note costs, so a reason that plainly fits on one line is measured from the advances of its
// characters, each shaped once per page; only a reason that may wrap is laid out in full.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QSize>
#include <QString>

class LeaveReasonMeasure
{
public:
    LeaveReasonMeasure(int pixelSize, int width);

    // The size of reason wrapped at the width: as a full layout gives it, or on one line a
    // width at least that wide.
    QSize size(const QString& reason);
    // The full layout, always.
    QSize laidOut(const QString& reason) const;

private:
    int lineHeight(bool latin, bool wide);

    QFont m_font;
    QFontMetricsF m_metrics;
    int m_width;
    QHash<char16_t, qreal> m_advances;
    int m_lineHeights[3] = {-1, -1, -1}; // Latin only, wide only, both
};
