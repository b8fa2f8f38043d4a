/*
 * A small menu of three homework actions that reports the chosen one as a number through m_block
 * and then hides. It is built hidden; showAnimate and hideAnimate switch its visibility at once.
 */
#include "study/HomeworkActionPopupView.h"

#include <QPushButton>
#include <QVBoxLayout>

HomeworkActionPopupView::HomeworkActionPopupView(QWidget* parent) : QWidget(parent)
{
    // The style sheet below selects the popup by this name, so the two must change together.
    setObjectName(QStringLiteral("teacher_search_view"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#teacher_search_view { background: rgb(60,60,60); "
                                 "border-radius: 4px; } QPushButton { color: white; "
                                 "border: none; padding: 8px; font-size: 15px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    m_publish = new QPushButton(QStringLiteral("布置作业"), this);
    m_publish->setObjectName(QStringLiteral("publishHomeworkButton"));
    m_days = new QPushButton(QStringLiteral("作业日历"), this);
    m_days->setObjectName(QStringLiteral("homeworkDaysButton"));
    m_filter = new QPushButton(QStringLiteral("筛选作业"), this);
    m_filter->setObjectName(QStringLiteral("filterHomeworkButton"));
    layout->addWidget(m_publish);
    layout->addWidget(m_days);
    layout->addWidget(m_filter);
    // The numbers passed on do not follow the order on screen: from top to bottom they are 1, 2
    // and 0.
    connect(m_publish, &QPushButton::clicked, this, [this] { pressButton(1); });
    connect(m_days, &QPushButton::clicked, this, [this] { pressButton(2); });
    connect(m_filter, &QPushButton::clicked, this, [this] { pressButton(0); });
    hide();
}

void HomeworkActionPopupView::pressButton(int kind)
{
    // Without a callback a press just closes the menu.
    if (m_block) {
        m_block(kind);
    }
    hideAnimate();
}

void HomeworkActionPopupView::showAnimate()
{
    show();
    // Puts the popup above its sibling widgets, which could otherwise cover it.
    raise();
}

void HomeworkActionPopupView::hideAnimate()
{
    hide();
}
