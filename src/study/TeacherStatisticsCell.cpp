/*
 * Shows a title with a number at its right, shrinking the number until it fits. The full text is
 * kept apart from the label, because the label may hold a shortened form; a new number and a
 * resize both fit it afresh from that text.
 */
#include "study/TeacherStatisticsCell.h"

#include <QHBoxLayout>

namespace
{
constexpr int kSmallestPixelSize = 9;
}

TeacherStatisticsCell::TeacherStatisticsCell(QWidget* parent)
    : QWidget(parent), m_statisticsTitleLbl(new QLabel(this)), m_numberLbl(new QLabel(this))
{
    setObjectName(QStringLiteral("teacherStatisticsCell"));
    // A plain QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("TeacherStatisticsCell { background: white; }"));
    m_statisticsTitleLbl->setObjectName(QStringLiteral("statisticsTitleLbl"));
    m_numberLbl->setObjectName(QStringLiteral("numberLbl"));
    m_statisticsTitleLbl->setStyleSheet(QStringLiteral("color: rgb(102,102,102);"));
    m_numberLbl->setStyleSheet(QStringLiteral("color: rgb(47,186,204);"));
    m_numberLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The value takes the room the title leaves and never asks for more.
    m_numberLbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_numberLbl->setMinimumWidth(0);
    m_numberFont = m_numberLbl->font();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 4, 0);
    layout->addWidget(m_statisticsTitleLbl);
    layout->addWidget(m_numberLbl, 1);
}

void TeacherStatisticsCell::setNumber(const QString& text)
{
    m_number = text;
    fitNumber();
}

void TeacherStatisticsCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitNumber();
}

void TeacherStatisticsCell::fitNumber()
{
    const int room = m_numberLbl->contentsRect().width();
    if (room <= 0) { // not laid out yet: fitted on the first resize
        m_numberLbl->setText(m_number);
        return;
    }
    // Starts from the original font each time, so the number grows back when the cell widens.
    QFont font = m_numberFont;
    // QFontInfo gives pixels even when the font was set in points, where QFont::pixelSize()
    // returns -1.
    int pixelSize = QFontInfo(font).pixelSize();
    while (pixelSize > kSmallestPixelSize &&
           QFontMetrics(font).horizontalAdvance(m_number) > room) {
        font.setPixelSize(--pixelSize);
    }
    m_numberLbl->setFont(font);
    // Cuts the text with an ellipsis only if it is still too wide at the smallest size.
    m_numberLbl->setText(QFontMetrics(font).elidedText(m_number, Qt::ElideRight, room));
}
