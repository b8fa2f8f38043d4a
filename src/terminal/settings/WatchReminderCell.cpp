/*
 * Shows one line of plain text, filled in by the list through alertLbl(), on the front of a swipe
 * cell.
 */
#include "terminal/settings/WatchReminderCell.h"

#include <QLabel>

WatchReminderCell::WatchReminderCell(const QString& reuseIdentifier)
    : SwipeActionCell(reuseIdentifier, ActionSpan::WholeRow), m_alertLbl(new QLabel(front()))
{
    m_alertLbl->setObjectName(QStringLiteral("alertLbl"));
    m_alertLbl->setTextFormat(Qt::PlainText);
    QFont font = m_alertLbl->font();
    font.setPixelSize(17);
    m_alertLbl->setFont(font);
    setSelectionStyle(SelectionStyle::None);
}

void WatchReminderCell::layoutFront(int w, int h)
{
    // The label is inset by 15 pixels on both sides.
    m_alertLbl->setGeometry(15, 0, w - 30, h);
}
