#include "attendance/AttendancePagingView.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>

AttendancePagingView::AttendancePagingView(QWidget* parent)
    : QWidget(parent), m_content(new QWidget(this))
{
    m_content->setObjectName(QStringLiteral("pagesHost"));
    setFocusPolicy(Qt::StrongFocus);
    m_settle.setSingleShot(true);
    m_settle.setInterval(150);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (width() > 0) {
            showPage((m_offset + width() / 2) / width());
        }
        if (m_didEnd) {
            m_didEnd();
        }
    });
}

void AttendancePagingView::setPageCount(int count)
{
    m_pageCount = std::max(1, count);
    place();
}

void AttendancePagingView::setContentOffset(int x)
{
    m_offset = std::clamp(x, 0, std::max(0, (m_pageCount - 1) * width()));
    place();
    m_settle.start();
}

void AttendancePagingView::showPage(int page)
{
    m_offset = std::clamp(page, 0, m_pageCount - 1) * width();
    place();
}

void AttendancePagingView::place()
{
    m_content->setGeometry(-m_offset, 0, width() * m_pageCount, height());
}

void AttendancePagingView::resizeEvent(QResizeEvent* event)
{
    const int oldWidth = event->oldSize().width();
    const int page = oldWidth > 0 ? (m_offset + oldWidth / 2) / oldWidth : 0;
    QWidget::resizeEvent(event);
    m_offset = page * width();
    place();
}

void AttendancePagingView::wheelEvent(QWheelEvent* event)
{
    const int dx = event->angleDelta().x();
    if (dx == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    setContentOffset(m_offset - dx);
}

void AttendancePagingView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        const int page = width() > 0 ? m_offset / width() : 0;
        setContentOffset((page + (event->key() == Qt::Key_Right ? 1 : -1)) * width());
        return;
    }
    QWidget::keyPressEvent(event);
}
