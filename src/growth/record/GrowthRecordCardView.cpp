/*
 * Draws one growth record as a white card with head, name, time, text, pictures and two buttons.
 * geometryFor works out the rectangles and the height from the record without any widget, so a
 * height can be had before a card exists and the card is laid out from the same rules.
 * setDataSourceModel stores the record and draws it; drawSelf draws again and reports the height
 * through m_overBlock. Taps do not change the record here but are handed to the callbacks and the
 * delegate.
 */
#include "growth/record/GrowthRecordCardView.h"

#include "common/Tools.h"
#include "growth/record/GrowthCardButton.h"
#include "growth/record/GrowthLabel.h"
#include "growth/record/GrowthPictures.h"
#include "platform/ImageView.h"
#include "platform/WebImageLoading.h"
#include "session/BaseUser.h"
#include "ui/PictureGridView.h"
#include "ui/PictureOverlayOpener.h"
#include "uicore/AlertPresenter.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <cmath>

namespace
{

const QColor kDarkGray(80, 80, 80);

int avatarSide()
{
    return int(0.12 * GrowthLook::kScreenWidth);
}

QFont textFont()
{
    QFont font;
    font.setPixelSize(15);
    return font;
}

} // namespace

GrowthRecordCardView::GrowthRecordCardView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProcessDetailsView"));
}

int GrowthRecordCardView::cardWidth()
{
    return GrowthLook::kScreenWidth - 20;
}

namespace
{
// If the measured character is 15 wide, a width of 280 holds 18 of them, and a paragraph of 40
// takes (40 + 17) / 18 = 3 lines. An empty paragraph still counts as one line. Narrow letters and
// word wrapping are ignored, so the result is approximate.
int estimatedTextHeight(const QString& text, int width)
{
    // Wide (Chinese) characters set the pace; each paragraph starts a line of its own. The
    // card's font is fixed, so its measures are taken once.
    static const QFontMetrics metrics(textFont());
    static const int charWidth = std::max(1, metrics.horizontalAdvance(QChar(0x4E2D)));
    static const int lineSpacing = metrics.lineSpacing();
    const int perLine = std::max(1, width / charWidth);
    int lines = 0;
    for (const QStringView paragraph : QStringView(text).split(QLatin1Char('\n'))) {
        lines += std::max<int>(1, int((paragraph.size() + perLine - 1) / perLine));
    }
    return lines * lineSpacing;
}
} // namespace

// The card is 355 wide and the head 45, so the text starts at x 70 and is 280 wide. From there
// down each block starts from the bottom of the one above. A record without text or pictures has
// its pictureBottom at 46, its buttons at 51 and a height of 81.
GrowthRecordCardView::Geometry GrowthRecordCardView::geometryFor(const GrowthRecordModel& record,
                                                                 int showNumber, bool showTime,
                                                                 bool estimateText)
{
    Geometry g;
    const int w = cardWidth();
    const int a = avatarSide();
    const int timeWidth = showTime ? 150 : 80;
    const int nameX = a + 25;
    // With a time width of 80 the name gets 195 and the time starts at 265; with 150 the name
    // shrinks to 125 and the time starts at 195. Either way the time ends at 345, 10 from the
    // card's edge.
    g.name = QRect(nameX, int(0.04 * GrowthLook::kScreenWidth), w - (a + 15) - timeWidth - 20, 20);
    g.time = QRect(g.name.right() + 1, 10, timeWidth, 20);
    const int textWidth = w - a - 30;
    const int textHeight = record.context().isEmpty() ? 0
                           : estimateText ? estimatedTextHeight(record.context(), textWidth)
                                          : QFontMetrics(textFont())
                                                .boundingRect(QRect(0, 0, textWidth, 100000),
                                                              Qt::TextWordWrap, record.context())
                                                .height();
    g.text = QRect(nameX, a, textWidth, textHeight);
    const int textBottom = a + textHeight;
    const int limit = showNumber > 0 ? showNumber : 8;
    g.total = int(record.thumbnails().size());
    int pictureBottom = textBottom + 1;
    if (g.total == 1) {
        const int side = w / 3;
        g.pictures = QRect(nameX, textBottom + 5, side, side);
        g.shown = 1;
        pictureBottom = g.pictures.y() + side;
    } else if (g.total == 0) {
        g.pictures = QRect(nameX, textBottom, w - (a + 35), 1);
    } else {
        const int gridWidth = w - (a + 35);
        // Nine pictures at a limit of 4 give one row: gridWidth is 275 and gridHeight
        // lround(68.75) = 69, of which g.pictures gets 59. At a limit of 8 there are (8 + 3) / 4 =
        // 2 rows.
        g.shown = std::min(g.total, limit);
        const int rows = (g.shown + 3) / 4;
        const int gridHeight = int(std::lround(gridWidth / 4.0 * rows));
        g.pictures = QRect(nameX, textBottom + 5, gridWidth, gridHeight - 10);
        pictureBottom = textBottom + 5 + gridHeight - 10;
        if (g.total > g.shown) {
            // These are the grid's own coordinates, not the card's, because draw makes the badge a
            // child of the grid.
            g.badge = QRect(gridWidth - 40, gridHeight - 30, 30, 30);
        }
    }
    g.likeButton = QRect(20, pictureBottom + 5, w / 3, 20);
    g.commentButton = QRect(int(w / 2.9) + 20, pictureBottom + 5, w / 3, 20);
    g.height = g.likeButton.y() + g.likeButton.height() + 10;
    return g;
}

void GrowthRecordCardView::setDataSourceModel(const GrowthRecordModel& model)
{
    m_model = model;
    draw();
}

void GrowthRecordCardView::draw()
{
    // Deleting the back view takes the child widgets of the previous drawing with it, so a card
    // can be drawn repeatedly; the button pointers are set anew further down.
    delete m_backView;
    const Geometry g = geometryFor(m_model, m_showNumber, m_showTime);
    const int w = cardWidth();
    const int a = avatarSide();
    auto* back = new QWidget(this);
    m_backView = back;
    back->setObjectName(QStringLiteral("backView"));
    back->setGeometry(0, 0, w, g.height);

    auto* avatar = new ImageView(back);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setGeometry(15, 10, a, a);
    avatar->setCornerRadius(a / 2.0);
    avatar->setContentMode(ImageView::ContentMode::AspectFill);
    avatar->setImage(GrowthPictures::defaultHead(a));
    // An address of five characters or fewer is not loaded, and the default head set above stays.
    if (m_model.img_thumbnail().size() > 5) {
        WebImageLoading::setImageWithURL(avatar, QUrl(m_model.img_thumbnail()),
                                         GrowthPictures::defaultHead(a));
    }
    PictureOverlayOpener::showHeaderImageViewWithUrl(avatar, m_model.img());

    growthLabel(back, QStringLiteral("nameLabel"), m_model.real_name(), 20, kDarkGray)
        ->setGeometry(g.name);
    const QString time =
        m_showTime ? QString(m_model.create_time()).replace(QLatin1Char('T'), QLatin1Char(' '))
                   : Tools::jiangeshijian_date(m_model.create_time());
    growthLabel(back, QStringLiteral("timeLabel"), time, 12, QColor(170, 170, 170),
                Qt::AlignRight | Qt::AlignVCenter)
        ->setGeometry(g.time);
    QLabel* text = growthLabel(back, QStringLiteral("textLabel"), m_model.context(), 15, kDarkGray,
                               Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    text->setGeometry(g.text);

    const QStringList thumbnails = m_model.thumbnails();
    if (thumbnails.size() == 1) {
        auto* single = new ImageView(back);
        single->setObjectName(QStringLiteral("singlePicture"));
        single->setContentMode(ImageView::ContentMode::AspectFill);
        single->setGeometry(g.pictures);
        WebImageLoading::setImageWithURL(single, QUrl(thumbnails.first()),
                                         GrowthPictures::picturePlaceholder(g.pictures.width()));
        // The clear button fills the picture and makes it clickable. m_processImage is looked up
        // at the click, so it may also be set after drawing.
        auto* cover = new QPushButton(single);
        cover->setObjectName(QStringLiteral("singlePictureButton"));
        cover->setFlat(true);
        cover->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        cover->setGeometry(single->rect());
        connect(cover, &QPushButton::clicked, this, [this] {
            if (m_processImage) {
                m_processImage(0);
            }
        });
    } else {
        auto* grid = new PictureGridView(back);
        grid->setObjectName(QStringLiteral("pictureGrid"));
        grid->setGeometry(g.pictures);
        grid->setIsCanProcessImage(m_isProcessImage);
        grid->setProcessImage([this](int index) {
            if (m_processImage) {
                m_processImage(index);
            }
        });
        grid->addImageNames(thumbnails, g.shown, float(g.pictures.width()));
        // Gives back the 10 that geometryFor took off: a grid of 59 becomes 69 high, and its
        // badge, from 39 to 69, fits in full. Without pictures the grid stays 1 high.
        grid->setGeometry(g.pictures.x(), g.pictures.y(), g.pictures.width(),
                          thumbnails.isEmpty() ? 1 : g.pictures.height() + 10);
        if (!g.badge.isNull()) {
            QLabel* badge = growthLabel(grid, QStringLiteral("countBadge"),
                                        QString::number(g.total), 14, Qt::white, Qt::AlignCenter);
            badge->setAutoFillBackground(true);
            QPalette palette = badge->palette();
            palette.setColor(QPalette::Window, QColor(0, 0, 0, 204));
            badge->setPalette(palette);
            badge->setGeometry(g.badge);
            badge->raise();
        }
    }

    m_likeButton = new GrowthCardButton(back);
    m_likeButton->setObjectName(QStringLiteral("likeButton"));
    m_likeButton->setGeometry(g.likeButton);
    m_likeButton->setProperty("tag", 20000);
    m_likeButton->setImage(GrowthPictures::named(QStringLiteral("GrowthProcess_good"), {20, 20}));
    m_likeButton->setImage(GrowthPictures::named(QStringLiteral("growthProcess_cancel"), {20, 20}),
                           Button::ControlState::Selected);
    m_likeButton->setSelected(m_model.isLiked());
    m_likeButton->setWordAndCount(QStringLiteral("赞"), m_model.amazeCount());
    connect(m_likeButton, &QAbstractButton::clicked, this, &GrowthRecordCardView::pressZan);

    m_commentButton = new GrowthCardButton(back);
    m_commentButton->setObjectName(QStringLiteral("commentButton"));
    m_commentButton->setGeometry(g.commentButton);
    m_commentButton->setDown(2);
    m_commentButton->setImage(
        GrowthPictures::named(QStringLiteral("GrowthProcess_charge"), {20, 20}));
    m_commentButton->setWordAndCount(QStringLiteral("评论"), m_model.commentCount());
    connect(m_commentButton, &QAbstractButton::clicked, this, &GrowthRecordCardView::pressComment);

    // Kept for paintEvent, which fills and frames the card to this height, and for drawSelf.
    m_height = g.height;
    back->show();
    update();
}

void GrowthRecordCardView::drawSelf()
{
    // draw alone does not report the height, so an owner that sizes the card through m_overBlock
    // has to call drawSelf.
    draw();
    if (m_overBlock) {
        m_overBlock(float(m_height));
    }
}

void GrowthRecordCardView::pressZan()
{
    if (BaseUser::shareInstance().isFreeExperience()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("体验用户无法操作"));
        return;
    }
    if (m_processZan && m_likeButton) {
        // The button is not changed here: the owner redraws it once the service has answered.
        m_processZan(m_likeButton->isSelected());
    }
}

void GrowthRecordCardView::pressComment()
{
    if (BaseUser::shareInstance().isFreeExperience()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("体验用户无法操作"));
        return;
    }
    if (m_delegate) {
        // The last argument is the opposite of m_isPinglun, the state this tap asks for. The
        // delegate and m_processPinglun are both called when both are set.
        m_delegate->growthRecordCardPressComment(this, m_model, !m_isPinglun);
    }
    if (m_processPinglun) {
        m_processPinglun();
    }
}

void GrowthRecordCardView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect card(0, 0, cardWidth(), m_height);
    p.fillRect(card, Qt::white);
    if (!m_isQuxiaoBiankuang) {
        p.setPen(QColor(204, 204, 204, 230));
        // drawRect with a one-pixel pen reaches one pixel past the given width and height, so
        // without the -1 the right and bottom lines would fall outside the card.
        p.drawRect(card.adjusted(0, 0, -1, -1));
    }
}
