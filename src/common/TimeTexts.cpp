#include "common/TimeTexts.h"

#include "common/ServerTimeText.h"
#include "common/Tools.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

QString TimeTexts::numberTimeChangeStringTime(qint32 time)
{
    const QString t = QString::number(time);
    if (t.size() == 4) {
        return t.left(2) + QLatin1Char(':') + t.mid(2);
    }
    if (t.size() == 3) {
        return QLatin1Char('0') + t.left(1) + QLatin1Char(':') + t.mid(1);
    }
    return QStringLiteral("");
}

QString TimeTexts::stringDeleteTStringAndOnlyMinute(const QString& serverTime)
{
    return servertime::prefix(serverTime, 16);
}

QString TimeTexts::stringDeleteTStringAndOnlyDay(const QString& serverTime)
{
    return servertime::prefix(serverTime, 10);
}

QString TimeTexts::stringDeleteTStringAndOnlySecends(const QString& serverTime)
{
    return servertime::prefix(serverTime, 19);
}

QString TimeTexts::stringHourAndMinute(const QDateTime& date)
{
    return Tools::formatDateToTimeString(date).remove(QLatin1Char(':'));
}

QString TimeTexts::numberStateReturnStringState(qint32 state)
{
    switch (state) {
    case 1:
        return QStringLiteral("迟到");
    case 2:
        return QStringLiteral("早退");
    case 3:
        return QStringLiteral("请假");
    case 4:
        return QStringLiteral("缺卡");
    default:
        return QStringLiteral("正常");
    }
}

QSizeF sizeWithFont(const QString& text, const QFont& font, const QSizeF& maxSize)
{
    if (text.isEmpty() || maxSize.width() <= 0 || maxSize.height() <= 0) {
        return {0, 0};
    }
    // Lines break at word boundaries, inside a word only when it is wider than the box; lines
    // include the font's leading; lines past the box's height are left out (the last visible
    // one is the one that would be truncated). A typed line break starts a new line, as it does
    // where the text is drawn; the layout takes only the line separator for one.
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal width = 0;
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(maxSize.width());
        if (height > 0 && height + line.height() > maxSize.height()) {
            break;
        }
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    return {std::min(std::ceil(width), maxSize.width()),
            std::min(std::ceil(height), maxSize.height())};
}
