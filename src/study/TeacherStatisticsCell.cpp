#include "study/TeacherStatisticsCell.h"

#include <QHBoxLayout>

TeacherStatisticsCell::TeacherStatisticsCell(QWidget* parent)
    : QWidget(parent), m_statisticsTitleLbl(new QLabel(this)), m_numberLbl(new QLabel(this))
{
    setObjectName(QStringLiteral("teacherStatisticsCell"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("TeacherStatisticsCell { background: white; }"));
    m_statisticsTitleLbl->setObjectName(QStringLiteral("statisticsTitleLbl"));
    m_numberLbl->setObjectName(QStringLiteral("numberLbl"));
    m_statisticsTitleLbl->setStyleSheet(QStringLiteral("color: rgb(102,102,102);"));
    m_numberLbl->setStyleSheet(QStringLiteral("color: rgb(47,186,204);"));
    m_numberLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 4, 0);
    layout->addWidget(m_statisticsTitleLbl);
    layout->addWidget(m_numberLbl, 1);
}
