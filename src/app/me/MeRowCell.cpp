/*
 * Builds and lays out one row: a fixed-size icon on the left and a title beside it, both children
 * of the content view. The row's background comes from the content view's palette, which
 * setHighlighted switches between white and grey. The screen that dequeues the cell fills in the
 * picture and the text.
 */
#include "app/me/MeRowCell.h"

namespace
{
constexpr int kIconSize = 26;
const QColor kHighlightColour(223, 223, 223);
} // namespace

MeRowCell::MeRowCell(QWidget* parent)
    : TableViewCell(QString::fromLatin1(kIdentifier), Style::Default, parent),
      m_iconImg(new QLabel(contentView())), m_nameLbl(new QLabel(contentView()))
{
    m_iconImg->setObjectName(QStringLiteral("iconImg"));
    m_iconImg->setFixedSize(kIconSize, kIconSize);
    m_nameLbl->setObjectName(QStringLiteral("nameLbl"));
    QFont font = m_nameLbl->font();
    font.setPixelSize(15);
    m_nameLbl->setFont(font);
    m_nameLbl->setStyleSheet(QStringLiteral("color: rgb(51, 51, 51);"));
    // Without this the palette colour set in setHighlighted would not be painted.
    contentView()->setAutoFillBackground(true);
    setAccessoryType(Accessory::DisclosureIndicator);
    // The content view's own colour shows the highlight, not the table's selection look.
    setSelectionStyle(SelectionStyle::None);
    // Gives a new cell its white background before any touch.
    setHighlighted(false);
}

void MeRowCell::setHighlighted(bool highlighted, bool animated)
{
    TableViewCell::setHighlighted(highlighted, animated);
    QPalette pal = contentView()->palette();
    pal.setColor(QPalette::Window, highlighted ? kHighlightColour : QColor(Qt::white));
    contentView()->setPalette(pal);
}

void MeRowCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int h = contentView()->height();
    m_iconImg->move(15, (h - kIconSize) / 2);
    // The title starts at 15 + 26 + 12 = 53 and ends 7 pixels before the content view's right
    // edge: at a width of 320 it is 260 wide and ends at 313.
    m_nameLbl->setGeometry(15 + kIconSize + 12, 0, contentView()->width() - 60, h);
}
