/*
 * Draws a navigation item as a bar and follows its changes. setItem() connects to the item's
 * changed signal, and each change runs rebuild(), which empties both side boxes, fills them again
 * from the item and ends in placeTitle(). A resize runs placeTitle() alone, as only the room for
 * the title has changed. Widgets that belong to a screen are borrowed: they are given back without
 * a parent, while the bar's own buttons are thrown away and made anew.
 */
#include "platform/NavigationBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <qdrawutil.h>

namespace
{
QString barStyle()
{
    return QStringLiteral(
        "NavigationBar { background: rgb(25, 172, 195); }"
        "NavigationBar QToolButton { color: white; border: none; font-size: 15px;"
        " padding: 0 6px; }"
        "NavigationBar QToolButton:disabled { color: rgba(255, 255, 255, 110); }"
        "NavigationBar QToolButton:pressed { color: rgba(255, 255, 255, 160); }"
        "QLabel#navigationTitle { color: white; font-size: 17px; font-weight: bold; }");
}
} // namespace

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent)
{
    // A QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(barStyle());
    setFixedHeight(kHeight);

    // The title stays out of the row layout: placeTitle() sets its geometry, so it can be centred
    // on the bar and not on the gap between unequal sides. Clicks pass through it.
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("navigationTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 8, 0);
    row->setSpacing(0);
    m_leftBox = new QWidget(this);
    m_left = new QHBoxLayout(m_leftBox);
    m_left->setContentsMargins(0, 0, 0, 0);
    m_left->setSpacing(2);
    m_rightBox = new QWidget(this);
    m_right = new QHBoxLayout(m_rightBox);
    m_right->setContentsMargins(0, 0, 0, 0);
    m_right->setSpacing(2);
    row->addWidget(m_leftBox);
    row->addStretch(1);
    row->addWidget(m_rightBox);

    // Made once and reused by every rebuild, so backButton() stays valid for the life of the bar.
    m_back = new QToolButton(m_leftBox);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_back->setFixedHeight(kHeight);
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_backAction) {
            m_backAction();
        }
    });
    m_left->addWidget(m_back);
    m_back->hide();
}

void NavigationBar::setBackgroundImage(const QPixmap& image, const QMargins& capInsets)
{
    m_background = image;
    m_backgroundInsets = capInsets;
    update();
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    // The style sheet's plain colour is already drawn under it.
    if (m_background.isNull()) {
        return;
    }
    QPainter painter(this);
    const QMargins& m = m_backgroundInsets;
    // The same margins serve source and target, so the corners keep their size while the edges and
    // the middle repeat.
    qDrawBorderPixmap(&painter, rect(), m, m_background, m_background.rect(), m,
                      QTileRules(Qt::RepeatTile));
}

void NavigationBar::setItem(NavigationItem* item, const QString& backTitle, bool showBack)
{
    // Without this, a change to the previous item would still rebuild the bar.
    disconnect(m_itemConnection);
    m_item = item;
    m_backTitle = backTitle;
    m_showBack = showBack;
    if (item) {
        m_itemConnection = connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    }
    rebuild();
}

// Empties one side by what each widget is: the back button stays, a custom view is handed back,
// and a bar button is deleted later. Such a button loses its name first, because it lives on until
// the event loop runs and a search by name could find it instead of its replacement.
void NavigationBar::clearSide(QHBoxLayout* side)
{
    while (side->count() > 0) {
        QLayoutItem* li = side->takeAt(0);
        if (QWidget* w = li->widget()) {
            if (w == m_back) {
                // kept for reuse
            } else if (w->property("lp_customView").toBool()) {
                // A screen's own widget: hand it back hidden, its item still owns it.
                w->hide();
                w->setParent(nullptr);
            } else {
                // Later: the button may be the one whose click is being handled.
                w->setObjectName(QString());
                w->hide();
                w->deleteLater();
            }
        }
        delete li;
    }
}

void NavigationBar::fillSide(QHBoxLayout* side, const QList<BarButtonItem*>& items,
                             const QString& defaultName)
{
    QWidget* box = side == m_left ? m_leftBox : m_rightBox;
    for (BarButtonItem* item : items) {
        if (QWidget* custom = item->customView()) {
            // The mark by which clearSide() tells a borrowed widget from a button it may delete.
            custom->setProperty("lp_customView", true);
            custom->setParent(box);
            side->addWidget(custom, 0, Qt::AlignVCenter);
            // Changing the parent hid the widget, so it has to be shown again.
            custom->show();
            continue;
        }
        auto* button = new QToolButton(box);
        button->setObjectName(item->objectName().isEmpty() ? defaultName : item->objectName());
        button->setFixedHeight(kHeight);
        if (!item->icon().isNull()) {
            button->setIcon(item->icon());
            button->setIconSize(QSize(24, 24));
        }
        button->setText(item->title());
        button->setToolButtonStyle(item->icon().isNull() ? Qt::ToolButtonTextOnly
                                                         : Qt::ToolButtonIconOnly);
        button->setEnabled(item->isEnabled());
        QPointer<BarButtonItem> guard(item);
        // With the item as context, the connection ends when the item is destroyed, even if the
        // button is still on the bar.
        connect(button, &QToolButton::clicked, item, [guard] {
            if (guard) {
                guard->trigger();
            }
        });
        side->addWidget(button);
        button->show();
    }
}

void NavigationBar::rebuild()
{
    clearSide(m_left);
    clearSide(m_right);
    // Hands back the old title view only if the item now has another or none; an unchanged one
    // stays in place.
    if (m_titleView && (!m_item || m_item->titleView() != m_titleView)) {
        m_titleView->hide();
        m_titleView->setParent(nullptr);
        m_titleView = nullptr;
    }
    const QList<BarButtonItem*> left =
        m_item ? m_item->leftBarButtonItems() : QList<BarButtonItem*>{};
    // An item's own left buttons take the place of the back button, even when showBack is set.
    const bool back = m_showBack && left.isEmpty() && !(m_item && m_item->hidesBackButton());
    // A previous title of up to 6 characters is shown as it is; an empty one, or one of 7 or more,
    // gives way to the general word for back.
    m_back->setText(QStringLiteral("\u2039 ") + (m_backTitle.isEmpty() || m_backTitle.size() > 6
                                                     ? QStringLiteral("返回")
                                                     : m_backTitle));
    // clearSide() took the button out of the layout without deleting it, so it goes back in, ahead
    // of the left items.
    m_left->addWidget(m_back);
    m_back->setVisible(back);
    fillSide(m_left, left, QStringLiteral("leftBarButton"));
    if (m_item) {
        fillSide(m_right, m_item->rightBarButtonItems(), QStringLiteral("rightBarButton"));
    }
    if (m_item && m_item->titleView()) {
        m_titleView = m_item->titleView();
        m_titleView->setParent(this);
        m_titleView->show();
        // With a title view in place the label behind it must show no text.
        m_fullTitle.clear();
        m_titleKeptEnd = 0;
    } else {
        m_fullTitle = m_item ? m_item->title() : QString();
        m_titleKeptEnd = m_item ? m_item->titleKeptEnd() : 0;
    }
    placeTitle();
}

void NavigationBar::placeTitle()
{
    // Centred on the whole bar, narrowed so it never covers the side items.
    const int side = std::max(m_leftBox->sizeHint().width(), m_rightBox->sizeHint().width()) + 8;
    // The wider side is kept free on both sides, so the middle of the area is the middle of the
    // bar. With a 320 wide bar and sides of 60 and 40, side is 68 and the title gets 184 from x =
    // 68.
    const QRect area(side, 0, std::max(0, width() - 2 * side), height());
    m_title->setGeometry(area);
    m_title->lower();
    // A centred label would cut a long title at both ends.
    m_title->ensurePolished();
    // Measured after polishing, so that the style sheet's bold 17px font is the one counted.
    const QFontMetrics metrics = m_title->fontMetrics();
    QString shown = m_fullTitle;
    // Not laid out yet (no width): the whole title until the bar has its size.
    if (width() > 0 && metrics.horizontalAdvance(shown) > area.width()) {
        // The kept end may be longer than the title itself; it is then the whole title.
        const qsizetype kept = std::min<qsizetype>(m_titleKeptEnd, shown.size());
        const QString end = shown.right(kept);
        // Only the start is shortened: if the area is 184 wide and the kept end takes 30, the
        // start and its ellipsis share 154.
        const int room = std::max(0, area.width() - metrics.horizontalAdvance(end));
        shown = metrics.elidedText(shown.left(shown.size() - kept), Qt::ElideRight, room) + end;
    }
    m_title->setText(shown);
    if (m_titleView) {
        // A title view keeps its preferred size up to the area's and is moved so that the two
        // centres meet.
        const QSize hint = m_titleView->sizeHint().boundedTo(area.size());
        m_titleView->setGeometry(
            QRect(QPoint(0, 0), hint)
                .translated(area.center() - QRect(QPoint(0, 0), hint).center()));
    }
}

void NavigationBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTitle();
}
