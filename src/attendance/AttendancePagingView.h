#pragma once
// The horizontal paging area of the result screens: pages side by side, one shown at a time.
// A horizontal wheel or the arrow keys move it; when it comes to rest it settles on the nearest
// page and reports it.
#include <QTimer>
#include <QWidget>
#include <functional>

class AttendancePagingView : public QWidget
{
    Q_OBJECT
public:
    explicit AttendancePagingView(QWidget* parent = nullptr);

    // The widget that holds the pages; pages are its children, laid out by the owner.
    QWidget* contentView() const { return m_content; }
    int pageCount() const { return m_pageCount; }
    void setPageCount(int count);
    int contentOffset() const { return m_offset; }
    // Moves the pages; the settle callback follows once the offset stops changing.
    void setContentOffset(int x);
    // Shows the page at once, without reporting it.
    void showPage(int page);
    void setDidEndDecelerating(std::function<void()> block) { m_didEnd = std::move(block); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();

    QWidget* m_content;
    int m_pageCount = 5;
    int m_offset = 0;
    QTimer m_settle;
    std::function<void()> m_didEnd;
};
