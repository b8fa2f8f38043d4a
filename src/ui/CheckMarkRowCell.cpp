/*
 * Shows a text and a check picture in the cell's content view; setIsChoosed() swaps the picture,
 * and each layout pass places it again from the cell's current width.
 */
#include "ui/CheckMarkRowCell.h"

#include "platform/ImageNamed.h"
#include "platform/ImageView.h"
#include "ui/UiPictures.h"

CheckMarkRowCell::CheckMarkRowCell(const QString& reuseIdentifier, const QSize& size,
                                   QWidget* parent)
    : TableViewCell(reuseIdentifier, Style::Default, parent),
      m_dataLabel(new QLabel(contentView())), m_check(new ImageView(contentView()))
{
    resize(size);
    setBackgroundColor(Qt::transparent);
    m_dataLabel->setObjectName(QStringLiteral("dataLabel"));
    m_dataLabel->setGeometry(20, 0, size.width() - 20, size.height());
    m_dataLabel->setWordWrap(true);
    QPalette palette = m_dataLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(94, 94, 94));
    m_dataLabel->setPalette(palette);
    m_dataLabel->setText(QStringLiteral("0000"));
    m_check->setObjectName(QStringLiteral("checkImageView"));
    // The flag is already false here; the call is needed to give the check view its first picture.
    setIsChoosed(false);
}

void CheckMarkRowCell::setIsChoosed(bool isChoosed)
{
    initUiPictures();
    m_isChoosed = isChoosed;
    m_check->setImage(imageNamed(isChoosed ? QStringLiteral("All_check_flag_on")
                                           : QStringLiteral("All_check_flag_off"))
                          .toImage());
    update();
}

void CheckMarkRowCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The place is reckoned in the cell's coordinates but the picture is a child of the content
    // view, hence the mapping. A cell 320 wide puts it at x 268 to 293.
    const QPoint origin = contentView()->mapFrom(this, QPoint(width() - 52, 5));
    m_check->setGeometry(origin.x(), origin.y(), 25, 25);
}
