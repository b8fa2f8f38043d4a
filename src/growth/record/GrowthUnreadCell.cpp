#include "growth/record/GrowthUnreadCell.h"

#include "common/Tools.h"
#include "growth/record/GrowthLabel.h"
#include "growth/record/GrowthPictures.h"
#include "platform/ImageView.h"
#include "platform/WebImageLoading.h"
#include "ui/PictureOverlayOpener.h"

#include <QLabel>

GrowthUnreadCell::GrowthUnreadCell(const QString& identifier) : TableViewCell(identifier)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    const int w = GrowthLook::kScreenWidth;
    const bool picture = identifier == QLatin1String(kImageIdentifier);
    m_head = new ImageView(content);
    m_head->setObjectName(QStringLiteral("user_head_image"));
    m_head->setGeometry(10, 12, 40, 40);
    m_head->setCornerRadius(20);
    m_head->setContentMode(ImageView::ContentMode::AspectFill);
    const int right = picture ? w - 70 : w - 10;
    m_name = growthLabel(content, QStringLiteral("user_name_label"), QString(), 14,
                         QColor(47, 186, 204));
    m_name->setGeometry(60, 8, 150, 18);
    m_time =
        growthLabel(content, QStringLiteral("time_label"), QString(), 11, QColor(170, 170, 170));
    m_time->setGeometry(60, 44, 120, 14);
    m_type = growthLabel(content, QStringLiteral("type_label"), QString(), 13, QColor(80, 80, 80));
    m_type->setGeometry(60, 26, right - 65, 18);
    if (picture) {
        m_contextImage = new ImageView(content);
        m_contextImage->setObjectName(QStringLiteral("context_image"));
        m_contextImage->setGeometry(w - 62, 7, 52, 52);
        m_contextImage->setContentMode(ImageView::ContentMode::AspectFill);
    } else {
        m_context = growthLabel(content, QStringLiteral("context_label"), QString(), 12,
                                QColor(120, 120, 120));
        m_context->setGeometry(w - 110, 8, 100, 50);
        m_context->setWordWrap(true);
        m_context->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_context->setAutoFillBackground(true);
        QPalette palette = m_context->palette();
        palette.setColor(QPalette::Window, QColor(242, 242, 242));
        m_context->setPalette(palette);
        m_type->setGeometry(60, 26, w - 180, 18);
    }
}

QString GrowthUnreadCell::identifierFor(const GrowthUnreadModel& entry)
{
    return QString::fromLatin1(entry.pic_thumbnail().isEmpty() ? kLabelIdentifier
                                                               : kImageIdentifier);
}

void GrowthUnreadCell::setModel(const GrowthUnreadModel& entry)
{
    WebImageLoading::setImageWithURL(m_head, QUrl(entry.img_thumbnail()),
                                     GrowthPictures::defaultHead(40));
    PictureOverlayOpener::showHeaderImageViewWithUrl(m_head, entry.img());
    if (m_contextImage) {
        // The entry names all of the record's pictures; the cell shows the first.
        const QString first = entry.firstPicture();
        WebImageLoading::setImageWithURL(m_contextImage, QUrl(first),
                                         GrowthPictures::picturePlaceholder(52));
        m_contextImage->setCornerRadius(3);
    }
    m_time->setText(Tools::jiangeshijian_date(entry.do_time()));
    m_name->setText(entry.real_name());
    if (m_context) {
        m_context->setText(entry.grow_up_context());
    }
    m_type->setText(entry.isLike() ? QStringLiteral("赞了你的说说") : entry.mes_push_context());
}
