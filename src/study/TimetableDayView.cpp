/*
 * Draws one day's lessons with absolute positions inside a scroll area. Nothing is updated in
 * place: new data and each resize both lead to initUserInterface, which builds a fresh content
 * widget from the stored list and swaps it in. Pointers to labels inside the content therefore do
 * not outlive the next resize or setDataSource.
 */
#include "study/TimetableDayView.h"

#include "ui/UiPictures.h"

#include <QLabel>
#include <QResizeEvent>

TimetableDayView::TimetableDayView(QWidget* parent)
    : QWidget(parent), m_scrollView(new QScrollArea(this))
{
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size initUserInterface gives it, so a column taller than the view can
    // be scrolled.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setGeometry(rect());
    initUserInterface();
}

void TimetableDayView::setDataSource(const QList<TimetableModel>& lessons)
{
    m_dataSource = lessons;
    initUserInterface();
}

void TimetableDayView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The new geometry has to be in place before the rebuild, because the content takes its width
    // from the scroll area.
    m_scrollView->setGeometry(rect());
    initUserInterface();
}

void TimetableDayView::initUserInterface()
{
    const int w = m_scrollView->width();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("dayContent"));
    if (m_dataSource.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("当日无课程表"), content);
        none->setObjectName(QStringLiteral("noLessonLabel"));
        none->setAlignment(Qt::AlignCenter);
        QFont font = none->font();
        font.setPointSize(18);
        font.setBold(true);
        none->setFont(font);
        none->setStyleSheet(QStringLiteral("color: rgb(170,170,170);"));
        content->resize(w, height());
        none->setGeometry(content->rect());
    } else {
        // The column grows for late lessons: a lesson in period 14 gives fourteen rows, while a
        // day ending at period 8 still gets twelve.
        int periods = kMinimumPeriods;
        for (const TimetableModel& lesson : m_dataSource) {
            periods = std::max(periods, lesson.class_hour.toInt());
        }
        const QPixmap badge =
            namedOrDrawnPlate(QStringLiteral("TimeTable_class_numbg"), {30, 30}, {47, 186, 204});
        int bottom = 0;
        for (int n = 1; n <= periods; ++n) {
            // Badge 1 starts at 45 - 25 = 20 and badge 2 at 65, which leaves 15 pixels between
            // badges 30 high.
            const QRect badgeRect(15, kRowStep * n - 25, 30, 30);
            auto* image = new QLabel(content);
            image->setObjectName(QStringLiteral("periodBadge"));
            image->setPixmap(badge.scaled(badgeRect.size()));
            image->setGeometry(badgeRect);
            auto* number = new QLabel(QString::number(n), image);
            number->setAlignment(Qt::AlignCenter);
            number->setStyleSheet(QStringLiteral("color: white;"));
            number->setGeometry(0, 0, 30, 30);
            for (const TimetableModel& lesson : m_dataSource) {
                if (lesson.class_hour.toInt() != n) {
                    continue;
                }
                auto* name = new QLabel(lesson.name, content);
                name->setObjectName(QStringLiteral("lessonName"));
                name->setAlignment(Qt::AlignCenter);
                name->setStyleSheet(QStringLiteral("color: rgb(85,85,85);"));
                // Centred on the width of the view, not on the space right of the badge: a width
                // of 375 puts the left edge at 87.
                name->setGeometry((w - 200) / 2, badgeRect.top(), 200, 30);
            }
            // QRect::bottom() is the last row inside the rectangle, hence the added 1. With twelve
            // periods the last badge starts at 515 and this gives 545, so the content becomes 595
            // high.
            bottom = badgeRect.bottom() + 1;
        }
        content->resize(w, bottom + 50);
    }
    m_scrollView->setWidget(content); // deletes the previous day's content
    // Updated together with the swap, so content() does not keep pointing at the deleted widget.
    m_content = content;
}
