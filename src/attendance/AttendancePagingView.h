#pragma once
// The horizontal paging area of the attendance screens: pages side by side, one shown at a time.
// A sideways drag anywhere on the pages carries them along; the horizontal wheel and the arrow
// keys turn them. When they come to rest they settle on a whole page and report it. An upright
// drag or wheel and a tap stay with the page under them, and a drag that starts on a row which
// swipes open its own actions (or on a slider or a text field) stays with that.
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QMouseEvent;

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
    // Moves the pages; they settle, and the callback follows, once the offset stops changing.
    void setContentOffset(int x);
    // Shows the page at once, without reporting it.
    void showPage(int page);
    void setDidEndDecelerating(std::function<void()> block) { m_didEnd = std::move(block); }
    // A sideways drag is carrying the pages.
    bool isDragging() const { return m_drag == Drag::Pages; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { None, Undecided, Pages, NotPages };

    void place();
    int nearestPage() const;
    void moveTo(int x);
    // Comes to rest on the nearest page, or, when the pages were moved far enough from the page
    // they left, on the next page that way; then reports it.
    void settle();
    // Turns step pages from the page shown (or being left) and reports it.
    void turnPage(int step);
    // A press, move or release on the pages; true when the drag of the pages took it.
    bool mouse(QEvent::Type type, const QMouseEvent& event, QWidget* on);
    // What the press went to keeps its sideways drags.
    bool keepsSidewaysDrag(QWidget* on) const;
    // The drag is the pages': what the press started on lets go of it.
    void takeDrag();
    void finishDrag();

    QWidget* m_content;
    int m_pageCount = 5;
    int m_offset = 0;
    // The page the pages are moving away from; -1 at rest.
    int m_leaving = -1;
    QTimer m_settle;
    std::function<void()> m_didEnd;
    // Wheel turns not yet worth a page.
    int m_wheelAngle = 0;

    Drag m_drag = Drag::None;
    QPointer<QWidget> m_pressWidget;
    QPoint m_pressGlobal;
    quint64 m_pressTime = 0;
    int m_pressOffset = 0;
};
