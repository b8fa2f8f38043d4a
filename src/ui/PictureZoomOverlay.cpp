/*
 * Shows pictures as full-size pages that are dragged sideways, with a page counter above them. The
 * overlay holds the entries and fills the cells; the pager decides which pages are in view, asks
 * the overlay to configure a cell for each, and tells it when a tap should close it or the counter
 * needs updating. growFromRect enlarges the overlay from a small rectangle, and dismissSelf
 * shrinks it back before deleting it. setImageNamesString only replaces the entries: cells on show
 * keep their old content until the pager reloads, which setImgs and updateImageString take care
 * of.
 */
#include "ui/PictureZoomOverlay.h"

#include "platform/ViewController.h"
#include "ui/ZoomPageCell.h"
#include "ui/ZoomablePictureView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

// Lays the pages side by side, one overlay wide each, and moves between them by dragging;
// a drag that ends snaps to a page. Only the pages in view have cells, reused by identifier.
class ZoomPager : public QWidget
{
public:
    explicit ZoomPager(PictureZoomOverlay* owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("pager"));
        m_snap.setDuration(250);
        m_snap.setEasingCurve(QEasingCurve::OutCubic);
        // Each animation step goes through setOffset, so cells enter and leave during the slide.
        // The counter waits for the end; a slide stopped halfway does not emit finished.
        connect(&m_snap, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& v) { setOffset(v.toReal()); });
        connect(&m_snap, &QVariantAnimation::finished, this,
                [this] { m_owner->updatePageCounter(); });
    }

    qreal offset() const { return m_offset; }
    // Never below 1, so the divisions by it hold before the pager has a size.
    int pageWidth() const { return std::max(1, width()); }
    int currentPage() const { return int(std::lround(m_offset / pageWidth())); }

    // Returns all cells to the pool first, because layoutCells configures only cells that newly
    // enter and would leave the others with old content. The offset is limited again, as there may
    // be fewer pages now.
    void reloadData()
    {
        for (auto& [page, cell] : m_visible) {
            enqueue(cell);
        }
        m_visible.clear();
        m_offset = std::clamp(m_offset, 0.0, maxOffset());
        layoutCells();
    }

    // Pages outside the range end at the nearest valid offset. When animated, this returns before
    // the page is reached; otherwise the offset is final on return.
    void scrollToPage(int page, bool animated)
    {
        const qreal target = std::clamp(qreal(page) * pageWidth(), 0.0, maxOffset());
        m_snap.stop();
        if (animated && ViewController::areAnimationsEnabled()) {
            m_snap.setStartValue(m_offset);
            m_snap.setEndValue(target);
            m_snap.start();
            return;
        }
        setOffset(target);
    }

    ZoomPageCell* cellForPage(int page) const
    {
        const auto it = m_visible.find(page);
        return it == m_visible.end() ? nullptr : it->second;
    }

    void setOffset(qreal offset)
    {
        m_offset = std::clamp(offset, 0.0, maxOffset());
        layoutCells();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The page is worked out with the old width and then placed with the new one: offset 800
        // at width 400 is page 2, which at width 600 becomes 1200. Dividing 800 by the new width
        // would land on page 1.
        m_offset = std::clamp(qreal(currentPageBeforeResize()) * pageWidth(), 0.0, maxOffset());
        layoutCells();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // Marks a press that began on the pager itself; only such a press may count as a tap that
        // closes the overlay.
        m_ownPress = true;
        beginDrag(event->globalPosition());
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Moves of a press that a page took for itself come here once the page lets them go.
        if (!m_tracking) {
            m_ownPress = false;
            beginDrag(event->globalPosition());
        }
        const qreal dx = event->globalPosition().x() - m_start.x();
        // Movement up to 6 pixels still counts as a tap. Beyond that the drag takes over and stops
        // a running snap, which would otherwise keep setting the offset too.
        if (!m_dragging && std::abs(dx) > 6) {
            m_dragging = true;
            m_snap.stop();
        }
        if (m_dragging) {
            setOffset(m_startOffset - dx);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool wasDragging = m_dragging;
        const bool ownTap = m_ownPress && !m_dragging;
        const qreal dx = event->globalPosition().x() - m_start.x();
        m_tracking = m_dragging = m_ownPress = false;
        if (wasDragging) {
            // Counts from the page where the drag began, so one drag moves at most one page. At
            // width 400 the threshold is 80: a drag of 90 to the left goes to the next page, one
            // of 60 slides back.
            int page = int(std::lround(m_startOffset / pageWidth()));
            if (std::abs(dx) > pageWidth() / 5.0) {
                page += dx < 0 ? 1 : -1;
            }
            scrollToPage(std::clamp(page, 0, std::max(0, m_owner->numberOfPages() - 1)), true);
            // With animations off the page is already in place and no finished signal will come,
            // so the counter is updated here.
            if (m_snap.state() != QAbstractAnimation::Running) {
                m_owner->updatePageCounter();
            }
        } else if (ownTap) {
            m_owner->dismissSelf();
        }
    }

private:
    void beginDrag(const QPointF& global)
    {
        m_tracking = true;
        m_dragging = false;
        m_start = global;
        m_startOffset = m_offset;
    }

    int currentPageBeforeResize() const
    {
        return m_lastWidth > 0 ? int(std::lround(m_offset / m_lastWidth)) : 0;
    }

    qreal maxOffset() const
    {
        // The offset of the last page: three pages of 400 give 800. With no pages the result is 0,
        // not a negative number.
        return std::max(0.0, qreal(m_owner->numberOfPages() - 1) * pageWidth());
    }

    void enqueue(ZoomPageCell* cell)
    {
        cell->hide();
        cell->prepareForReuse();
        m_pool.push_back(cell);
    }

    // Brings the cells in line with the offset: pages out of view give up their cells first, so
    // the second loop can reuse them straight away.
    void layoutCells()
    {
        m_lastWidth = width();
        const int count = m_owner->numberOfPages();
        const int w = pageWidth();
        const int first = std::max(0, int(std::floor(m_offset / w)));
        // Adding w - 1 includes a page as soon as one pixel of it shows. At width 400, offset 400
        // gives only page 1, while 401 gives pages 1 and 2. With no pages, last is -1, so all
        // cells go to the pool.
        const int last = std::min(count - 1, int(std::floor((m_offset + w - 1) / w)));
        for (auto it = m_visible.begin(); it != m_visible.end();) {
            if (it->first < first || it->first > last) {
                enqueue(it->second);
                it = m_visible.erase(it);
            } else {
                ++it;
            }
        }
        for (int page = first; page <= last; ++page) {
            ZoomPageCell* cell = cellForPage(page);
            if (!cell) {
                if (!m_pool.empty()) {
                    cell = m_pool.back();
                    m_pool.pop_back();
                } else {
                    cell =
                        new ZoomPageCell(QString::fromLatin1(ZoomPageCell::kReuseIdentifier), this);
                }
                m_visible[page] = cell;
                // A new cell gets its frame before it is configured and shown. Cells that stay in
                // view are only moved, which keeps their content.
                cell->setGeometry(int(page * w - m_offset), 0, w, height());
                m_owner->configureCell(cell, page);
                cell->show();
            }
            cell->setGeometry(int(page * w - m_offset), 0, w, height());
        }
    }

    PictureZoomOverlay* m_owner;
    std::map<int, ZoomPageCell*> m_visible;
    std::vector<ZoomPageCell*> m_pool;
    qreal m_offset = 0;
    int m_lastWidth = 0;
    QVariantAnimation m_snap;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_ownPress = false;
    QPointF m_start;
    qreal m_startOffset = 0;
};

PictureZoomOverlay::PictureZoomOverlay(const QRect& frame, const QSizeF& imgViewSize, int imageType,
                                       QWidget* parent)
    : QWidget(parent), m_type(imageType), m_imgViewSize(imgViewSize), m_pageSize(frame.size())
{
    setObjectName(QStringLiteral("KL_ImagesZoomController"));
    setGeometry(frame);
    m_pager = new ZoomPager(this);
    m_pageCounterLabel = new QLabel(this);
    m_pageCounterLabel->setObjectName(QStringLiteral("pageCounterLabel"));
    m_pageCounterLabel->setAlignment(Qt::AlignCenter);
    m_pageCounterLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_pageCounterLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pageCounterLabel->hide();
    // Called directly because Qt holds back the resize event of a widget that is not yet shown.
    layoutPager();
}

PictureZoomOverlay::~PictureZoomOverlay() = default;

void PictureZoomOverlay::setImageNamesString(const QString& imageNamesString)
{
    m_imageNamesString = imageNamesString;
    QVariantList imgs;
    for (const QString& part : imageNamesString.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        imgs.append(part);
    }
    m_imgs = imgs;
}

void PictureZoomOverlay::setImgs(const QVariantList& imgs)
{
    m_imgs = imgs;
    m_pager->reloadData();
    updatePageCounter();
}

void PictureZoomOverlay::updateImageString(const QString& imageString, int selectIndex)
{
    setImageNamesString(imageString);
    m_pager->reloadData();
    // Index 0 or one out of range does not scroll; the pager stays at the offset that reloadData
    // kept.
    if (selectIndex > 0 && selectIndex < numberOfPages()) {
        m_pager->scrollToPage(selectIndex, false);
    }
    updatePageCounter();
}

int PictureZoomOverlay::currentPage() const
{
    return m_pager->currentPage();
}

void PictureZoomOverlay::scrollToPage(int page, bool animated)
{
    m_pager->scrollToPage(page, animated);
    // An animated scroll updates the counter when it finishes; here only the immediate case is
    // left to handle.
    if (!animated || !ViewController::areAnimationsEnabled()) {
        updatePageCounter();
    }
}

ZoomPageCell* PictureZoomOverlay::cellForPage(int page) const
{
    return m_pager->cellForPage(page);
}

// Runs whenever a cell takes on a page. Cells are reused, so each setting has to be made again and
// nothing from the former page may be relied on.
void PictureZoomOverlay::configureCell(ZoomPageCell* cell, int page)
{
    QPointer<PictureZoomOverlay> self(this);
    cell->imageView_zoom()->dismissSelf([self] {
        if (self) {
            self->dismissSelf();
        }
    });
    cell->setSize(QSizeF(m_pageSize));
    cell->setType(m_type);
    const QVariant entry = m_imgs.value(page);
    if (entry.typeId() == QMetaType::QImage) {
        cell->setImage_file(entry.value<QImage>());
    } else {
        cell->setImgName(entry.toString());
    }
    cell->setBackgroundColor(Qt::transparent);
}

void PictureZoomOverlay::updatePageCounter()
{
    // Pages are counted from one for display. The label appears only from two pages on.
    m_pageCounterText =
        QString::asprintf("%d/%lu", currentPage() + 1, static_cast<unsigned long>(numberOfPages()));
    m_pageCounterLabel->setText(m_pageCounterText);
    m_pageCounterLabel->setVisible(numberOfPages() > 1);
}

void PictureZoomOverlay::dismissSelf()
{
    if (m_dismissing) {
        return;
    }
    // Blocks a second dismissal during the animation, and keeps resizeEvent from taking the
    // shrinking size as the page size.
    m_dismissing = true;
    QPointer<PictureZoomOverlay> self(this);
    animateGeometry(rectFor(m_beforeCenter, m_beforeTransform), [self] {
        if (!self) {
            return;
        }
        // Listeners hear of the dismissal while the overlay is still visible and in its parent.
        // Deletion is put off to the event loop because this runs inside the overlay's own calls.
        emit self->dismissed();
        self->hide();
        self->setParent(nullptr);
        self->deleteLater();
    });
}

// Call it with the overlay already at its final geometry, which is taken as the target. A
// rectangle 100 wide in an overlay 400 wide gives a horizontal scale of 0.25; width and height
// scale separately. Centre and scale are kept for dismissSelf.
void PictureZoomOverlay::growFromRect(const QRect& rect)
{
    const QRect full = geometry();
    m_pageSize = full.size();
    m_beforeCenter = QRectF(rect).center();
    m_beforeTransform =
        QTransform::fromScale(full.width() > 0 ? qreal(rect.width()) / full.width() : 0,
                              full.height() > 0 ? qreal(rect.height()) / full.height() : 0);
    // Must be set before the geometry shrinks, or resizeEvent would record the small size as the
    // page size.
    m_growing = true;
    setGeometry(rectFor(m_beforeCenter, m_beforeTransform));
    QPointer<PictureZoomOverlay> self(this);
    animateGeometry(full, [self] {
        if (self) {
            self->m_growing = false;
        }
    });
}

QRect PictureZoomOverlay::rectFor(const QPointF& center, const QTransform& transform) const
{
    // m11 and m22 are the horizontal and vertical scales. A page of 400 by 800 with 0.25 and 0.125
    // around (60, 110) gives a 100 by 100 rectangle at (10, 60).
    const QSizeF size(m_pageSize.width() * transform.m11(), m_pageSize.height() * transform.m22());
    return QRectF(center - QPointF(size.width() / 2, size.height() / 2), size).toRect();
}

void PictureZoomOverlay::animateGeometry(const QRect& to, std::function<void()> done)
{
    // Only one geometry animation runs at a time. Stopping does not emit finished, so the done of
    // the replaced animation is not called.
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
    }
    if (!ViewController::areAnimationsEnabled()) {
        setGeometry(to);
        if (done) {
            done();
        }
        return;
    }
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(kAnimationMs);
    animation->setStartValue(geometry());
    animation->setEndValue(to);
    connect(animation, &QPropertyAnimation::finished, this, [done] {
        if (done) {
            done();
        }
    });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PictureZoomOverlay::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void PictureZoomOverlay::layoutPager()
{
    // The pages keep the overlay's full size while it grows or shrinks; what lies outside
    // the overlay is clipped.
    const QSize page = m_pageSize.isEmpty() ? size() : m_pageSize;
    // Centres the page on the overlay, with negative coordinates while the overlay is smaller: a
    // 400 by 800 page in a 100 by 100 overlay sits at (-150, -350).
    m_pager->setGeometry(
        QRect(QPoint((width() - page.width()) / 2, (height() - page.height()) / 2), page));
    m_pageCounterLabel->setGeometry(0, height() - 50, width(), 30);
    m_pageCounterLabel->raise();
}

void PictureZoomOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_growing && !m_dismissing) {
        m_pageSize = size();
    }
    layoutPager();
}

bool PictureZoomOverlay::event(QEvent* event)
{
    // Moving onto a window closes that window's keyboard.
    if (event->type() == QEvent::ParentChange && window()) {
        if (QWidget* focus = window()->focusWidget()) {
            focus->clearFocus();
        }
    }
    return QWidget::event(event);
}

void PictureZoomOverlay::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), m_backgroundColor);
}

void PictureZoomOverlay::mousePressEvent(QMouseEvent* event)
{
    // Only a left press that reaches the overlay itself arms the close on release; presses on the
    // pager are handled there.
    m_pressed = event->button() == Qt::LeftButton;
}

void PictureZoomOverlay::mouseReleaseEvent(QMouseEvent*)
{
    if (m_pressed) {
        m_pressed = false;
        dismissSelf();
    }
}
