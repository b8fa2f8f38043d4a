/*
 * Builds, fills and lays out one reusable activity row. A row comes from the table's reuse queue
 * or is created; setCellFrame then fills its texts and picture from the frame's model, and
 * setRightButtons gives it its hidden buttons. Filling, revealing and hiding hand over to
 * layoutSubviews, which places the views from the current frame, the button list and the revealed
 * flag. The frame's rectangles stay untouched, as each pass narrows copies of them.
 */
#include "growth/activity/ActivityCenterListTableViewCell.h"

#include "common/ShownText.h"
#include "common/TimeTexts.h"
#include "growth/activity/ActivityArtwork.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "platform/WebImageLoading.h"
#include "ui/ElidedLabel.h"

#include <QLabel>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace
{

// The card behind a row: white with a soft edge.
class CardView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(225, 228, 230));
        p.setBrush(Qt::white);
        // Half a pixel in on each side puts the one-pixel outline on pixel centres, which keeps it
        // sharp and inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

struct StateLook {
    QString text;
    QColor colour;
};

StateLook lookOf(int status)
{
    switch (status) {
    case 0:
        return {QStringLiteral("审核中"), ActivityArtwork::accent()};
    case 1:
        return {QStringLiteral("已通过"), QColor(0, 209, 126)};
    case 2:
        return {QStringLiteral("未通过"), QColor(234, 101, 66)};
    // Any other status gives an empty text, so the label shows nothing and the invalid colour has
    // no effect.
    default:
        return {};
    }
}

} // namespace

ActivityCenterListTableViewCell::ActivityCenterListTableViewCell(QWidget* parent)
    : TableViewCell(identifier(), Style::Default, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
    setBackgroundColor(QColor(240, 240, 240));
    m_slide = new QWidget(contentView());
    // Created first among the slide's children, so it is stacked behind the picture and the
    // labels.
    m_itembgView = new CardView(m_slide);
    m_itembgView->setObjectName(QStringLiteral("itembgView"));
    m_showImageView = new ImageView(m_slide);
    m_showImageView->setObjectName(QStringLiteral("showImageView"));
    m_showImageView->setContentMode(ImageView::ContentMode::AspectFill);
    // A long title ends in "…", also on a row narrowed by its open buttons.
    m_titleLabel = new ElidedLabel(m_slide);
    ActivityArtwork::styleLabel(m_titleLabel, QStringLiteral("titleLabel"), 15,
                                ActivityArtwork::textGrey());
    m_timeLabel =
        ActivityArtwork::label(m_slide, QStringLiteral("timeLabel"), 13, QColor(142, 142, 147));
    m_statusLabel = ActivityArtwork::label(m_slide, QStringLiteral("statusLabel"), 15,
                                           ActivityArtwork::textGrey());
}

ActivityCenterListTableViewCell*
ActivityCenterListTableViewCell::activityListCellWithTableView(TableView* tableView)
{
    // The cast gives null both for an empty queue and for a cell of another class; either way a
    // new row is made, without a parent.
    if (auto* cell = dynamic_cast<ActivityCenterListTableViewCell*>(
            tableView->dequeueReusableCell(identifier()))) {
        return cell;
    }
    return new ActivityCenterListTableViewCell();
}

QString ActivityCenterListTableViewCell::getTrueUrlString(const QString& pictures)
{
    // Only a null string ends here; an empty one that is not null still goes to firstAddress.
    if (pictures.isNull()) {
        return QString();
    }
    return ActivityPictures::firstAddress(pictures);
}

// Fills the row from the frame, which it shares with the caller. A null frame is stored and ends
// the call there, leaving the texts and the picture as they were.
void ActivityCenterListTableViewCell::setCellFrame(
    std::shared_ptr<ActivityCenterListCellFrame> frame, int userType)
{
    m_frame = std::move(frame);
    m_userType = userType;
    if (!m_frame) {
        return;
    }
    const ActivityListModel& row = m_frame->state();
    m_titleLabel->setText(ShownText::bounded(row.title));
    m_timeLabel->setText(TimeTexts::stringDeleteTStringAndOnlySecends(row.mes_date));
    // Only user type 0 sees the state, and only on an own row, the one kind for which the frame
    // sets a status rectangle. Visibility is set both ways because a reused row may still show the
    // label from its previous activity.
    const bool showState = userType == 0 && row.isOwn();
    m_statusLabel->setVisible(showState);
    if (showState) {
        const StateLook look = lookOf(row.status);
        m_statusLabel->setText(look.text);
        QPalette palette = m_statusLabel->palette();
        palette.setColor(QPalette::WindowText, look.colour);
        m_statusLabel->setPalette(palette);
    }
    const QString first = getTrueUrlString(row.mes_pic);
    if (first.isEmpty()) {
        // Also voids the load a reused row may still have on its way.
        m_showImageView->setImage(ActivityArtwork::defaultPicture());
    } else {
        WebImageLoading::setImageWithURL(m_showImageView, QUrl(first), ActivityArtwork::loading());
    }
    layoutSubviews();
}

// Replaces the whole set of buttons. The old ones are deleted at once, so pointers taken earlier
// from rightButtons() are no longer valid, and the row closes if it was open.
void ActivityCenterListTableViewCell::setRightButtons(const QList<SwipeButton>& kinds)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < kinds.size(); ++i) {
        const bool edit = kinds.at(i) == SwipeButton::Edit;
        auto* button = new Button(contentView());
        button->setObjectName(edit ? QStringLiteral("editButton") : QStringLiteral("deleteButton"));
        button->setTitle(edit ? QStringLiteral("编辑") : QStringLiteral("删除"));
        button->setTitleColor(Qt::white);
        button->setAutoFillBackground(true);
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, edit ? QColor(68, 193, 212) : QColor(235, 74, 52));
        // The automatic fill uses the widget's background role; with both roles set alike, the
        // colour is the same whichever of the two applies.
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        button->setPalette(palette);
        button->hide();
        // The index is fixed when the button is made, but the handler is looked up at the click,
        // so setOnButton may be called before or after this.
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            if (m_onButton) {
                m_onButton(i);
            }
        });
        m_buttons.append(button);
    }
    m_revealed = false;
    layoutSubviews();
}

void ActivityCenterListTableViewCell::showSwipeButtons()
{
    // A row without buttons does not count as revealed, so areSwipeButtonsShown stays false for
    // it.
    if (m_buttons.isEmpty()) {
        return;
    }
    m_revealed = true;
    layoutSubviews();
}

void ActivityCenterListTableViewCell::hideSwipeButtons()
{
    m_revealed = false;
    layoutSubviews();
}

// Closes a row that was left open. Only the flag changes here; the views move at the next layout,
// which setCellFrame runs when it fills the row. The buttons and their handler stay until they are
// replaced.
void ActivityCenterListTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    m_revealed = false;
}

void ActivityCenterListTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (!m_slide) {
        return; // the base class lays out before the row's views exist
    }
    const QRect area = contentView()->rect();
    const int shift = m_revealed ? kButtonWidth * int(m_buttons.size()) : 0;
    // The card gives way to the buttons from its right edge rather than sliding out at the
    // left: the picture narrows and the title, time and state stay beside the buttons, so the
    // user sees which activity they are about to change or delete.
    m_slide->setGeometry(area);
    if (m_frame) {
        // Takes the shift off the right side of a copy. On a row 375 wide with two buttons open
        // the shift is 140: the picture shrinks from 345 to 205, and the card ends at 230, 5 short
        // of the first button at 235. The lower limit of 0 keeps a very narrow row from getting a
        // negative width.
        const auto narrowed = [shift](QRect r) {
            r.setWidth(std::max(0, r.width() - shift));
            return r;
        };
        m_itembgView->setGeometry(narrowed(m_frame->itemBgF()));
        m_showImageView->setGeometry(narrowed(m_frame->imageF()));
        m_titleLabel->setGeometry(narrowed(m_frame->titleF()));
        m_timeLabel->setGeometry(narrowed(m_frame->timeF()));
        m_statusLabel->setGeometry(narrowed(m_frame->statusF()));
    }
    const QRect card = m_frame ? m_frame->itemBgF() : area;
    // While closed the shift is 0, so the hidden buttons wait just past the right edge.
    int x = area.width() - shift;
    for (Button* button : m_buttons) {
        button->setGeometry(x, card.y(), kButtonWidth, card.height());
        button->setVisible(m_revealed);
        // The slide still covers the whole row, so the buttons must lie above it to be seen and to
        // get the clicks.
        button->raise();
        x += kButtonWidth;
    }
}
