#pragma once
// The full-screen picture overlay (a view, not a screen): pages sideways through one or more
// pictures, each zoomable, grows out of the view that was tapped and shrinks back into it
// when tapped once.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QTransform>
#include <QVariantList>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class ZoomPageCell;
class ZoomPager;

class PictureZoomOverlay : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;

    // type 0: the entries are address texts; 1: resource names or pictures. The size is kept
    // for callers; pages take the overlay's own size.
    PictureZoomOverlay(const QRect& frame, const QSizeF& imgViewSize, int imageType,
                       QWidget* parent = nullptr);
    ~PictureZoomOverlay() override;

    QString imageNamesString() const { return m_imageNamesString; }
    // Refills imgs with the non-empty parts of a comma-separated list, in order.
    void setImageNamesString(const QString& imageNamesString);
    // The pages: address texts, resource names (QString) or pictures (QImage).
    QVariantList imgs() const { return m_imgs; }
    void setImgs(const QVariantList& imgs);

    QPointF beforeCenter() const { return m_beforeCenter; }
    void setBeforeCenter(const QPointF& center) { m_beforeCenter = center; }
    QTransform beforeTransform() const { return m_beforeTransform; }
    void setBeforeTransform(const QTransform& transform) { m_beforeTransform = transform; }

    // Sets the list and shows page selectIndex at once when 0 < selectIndex < pages;
    // otherwise the first page.
    void updateImageString(const QString& imageString, int selectIndex);
    // Shrinks back to beforeCenter / beforeTransform, then leaves its parent and is deleted.
    void dismissSelf();
    bool isDismissing() const { return m_dismissing; }

    // Grows from rect (in the parent's coordinates) to the full frame: stores the rectangle's
    // centre and scale as beforeCenter / beforeTransform first.
    void growFromRect(const QRect& rect);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    int numberOfPages() const { return int(m_imgs.size()); }
    // The page at the pager's offset, from 0.
    int currentPage() const;
    void scrollToPage(int page, bool animated);
    // The cell showing a page, or nullptr when that page is out of view.
    ZoomPageCell* cellForPage(int page) const;
    // "%d/%lu": the current page from 1 and the number of pages; shown when there are two or
    // more pages.
    QString pageCounterText() const { return m_pageCounterText; }

signals:
    // The overlay finished closing; it is deleted right after.
    void dismissed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class ZoomPager;
    void configureCell(ZoomPageCell* cell, int page);
    void updatePageCounter();
    void layoutPager();
    QRect rectFor(const QPointF& center, const QTransform& transform) const;
    void animateGeometry(const QRect& to, std::function<void()> done);

    ZoomPager* m_pager = nullptr;
    QLabel* m_pageCounterLabel = nullptr;
    QString m_imageNamesString;
    QVariantList m_imgs;
    QPointF m_beforeCenter;
    QTransform m_beforeTransform;
    int m_type = 0;
    QSizeF m_imgViewSize;
    // The size of the pages: the overlay's full size, kept while it grows or shrinks.
    QSize m_pageSize;
    QColor m_backgroundColor = Qt::black;
    QString m_pageCounterText;
    QPointer<QPropertyAnimation> m_animation;
    bool m_dismissing = false;
    bool m_growing = false;
    bool m_pressed = false;
};
