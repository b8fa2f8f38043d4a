#include "app/home/HomeTileCell.h"

#include "platform/Application.h"
#include "platform/ImageNamed.h"
#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace
{
const QColor kHighlighted(223, 223, 223);

QWidget* lineView(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    const QPixmap picture = imageNamed(QStringLiteral("main_verticalline_btn_bg"));
    if (picture.isNull()) {
        pal.setColor(QPalette::Window, Theme::kSeparator);
    } else {
        pal.setBrush(QPalette::Window, QBrush(picture)); // repeated, as a pattern
    }
    line->setPalette(pal);
    line->show();
    return line;
}
} // namespace

HomeTileCell::HomeTileCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_btn(new Button(this)), m_imageView(new QLabel(this))
{
    setObjectName(reuseIdentifier);
    m_btn->setObjectName(QStringLiteral("btn"));
    // The cell takes the taps; the button only shows the picture.
    m_btn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->hide();
}

void HomeTileCell::setLinesType1()
{
    makeLines(Lines::Top);
}
void HomeTileCell::setLinesType2()
{
    makeLines(Lines::Middle);
}
void HomeTileCell::setLinesType3()
{
    makeLines(Lines::Bottom);
}

void HomeTileCell::makeLines(Lines type)
{
    // Replaces earlier lines: a cell filled again must not pile up line views.
    delete m_rightLine;
    delete m_bottomLine;
    m_lines = type;
    m_rightLine = lineView(this);
    m_rightLine->setObjectName(QStringLiteral("rightLine"));
    m_bottomLine = lineView(this);
    m_bottomLine->setObjectName(QStringLiteral("bottomLine"));
    placeLines();
}

void HomeTileCell::placeLines()
{
    if (!m_rightLine || !m_bottomLine) {
        return;
    }
    const int w = width();
    const int h = height();
    switch (m_lines) {
    case Lines::Top:
        m_rightLine->setGeometry(w - 1, 10, 1, h);
        break;
    case Lines::Middle:
        m_rightLine->setGeometry(w - 1, 0, 1, h);
        break;
    case Lines::Bottom:
        m_rightLine->setGeometry(w - 1, 0, 1, h - 10);
        break;
    case Lines::None:
        break;
    }
    m_bottomLine->setGeometry(-2, h - 1, w + 2, 1);
    m_rightLine->raise();
    m_bottomLine->raise();
}

void HomeTileCell::setupBadgeLbl()
{
    if (m_badgeLbl) {
        m_badgeLbl->show();
        return;
    }
    auto* badge = new QLabel(QStringLiteral("55"), this);
    badge->setObjectName(QStringLiteral("badgeLbl"));
    badge->setAlignment(Qt::AlignCenter);
    QFont font = badge->font();
    font.setPixelSize(14);
    badge->setFont(font);
    m_badgeLbl = badge;
    placeBadge();
    badge->show();
}

void HomeTileCell::setBadgeNum(int number)
{
    if (!m_badgeLbl) {
        return;
    }
    if (number <= 0) {
        m_badgeLbl->hide();
        m_badgeHalf = false;
        m_badgeLbl->setText(QStringLiteral("0"));
    } else if (number <= 9) {
        m_badgeHalf = false;
        m_badgeLbl->setText(QString::number(number));
    } else {
        m_badgeHalf = true;
        m_badgeLbl->setText(QString());
    }
    placeBadge();
}

void HomeTileCell::hideBadegLbl()
{
    if (m_badgeLbl) {
        m_badgeLbl->hide();
    }
}

void HomeTileCell::placeBadge()
{
    if (!m_badgeLbl) {
        return;
    }
    // Half scale keeps the badge's centre, as a scale transform would.
    const int size = m_badgeHalf ? kBadgeSize / 2 : kBadgeSize;
    const QPoint centre(width() - 30 + kBadgeSize / 2, 10 + kBadgeSize / 2);
    m_badgeLbl->setGeometry(centre.x() - size / 2, centre.y() - size / 2, size, size);
    m_badgeLbl->setStyleSheet(
        QStringLiteral("QLabel { background-color: red; color: white; border-radius: %1px; }")
            .arg(size / 2));
    m_badgeLbl->raise();
}

void HomeTileCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    m_contentColor = highlighted ? kHighlighted : QColor(Qt::white);
    update();
}

void HomeTileCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_contentColor);
}

void HomeTileCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_btn->setGeometry(rect());
    m_imageView->setGeometry(rect());
    placeLines();
    placeBadge();
}

void HomeTileCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setHighlighted(true);
    }
    event->accept();
}

void HomeTileCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_highlighted) {
        return;
    }
    setHighlighted(false);
    if (rect().contains(event->position().toPoint()) && tapped) {
        auto action = tapped; // the tap may reload or close the screen
        action();
    }
}

QString HomeTileCell::reuseIdentifierForScreen()
{
    const QWidget* window = Application::sharedApplication().keyWindow();
    const QSize size = window ? window->size() : QSize(375, 667);
    if (size.height() == 480) {
        return QStringLiteral("btnCell_4");
    }
    if (size.height() == 568) {
        return QStringLiteral("btnCell_5");
    }
    if (size.width() == 414) {
        return QStringLiteral("btnCell_6P");
    }
    return QStringLiteral("btnCell_6");
}
