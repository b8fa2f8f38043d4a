/*
 * Builds table footers: plain widgets holding bold, rounded buttons over a picture or a flat
 * colour. The single-button makers place the button and pass it to footerWithButton, which puts it
 * into the footer; the maker for several buttons lays them out in a row and reports presses
 * through the one block kept in m_buttonBlock. Footers are returned without a parent, so the
 * caller must place them and take ownership.
 */
#include "ui/FormScreen.h"

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageNamed.h"

#include <QPainterPath>
#include <QPixmap>
#include <QRegion>

namespace
{
// The mask is cut from the size the widget has now, so the geometry must be set first; a later
// resize does not reshape it.
void roundCorners(QWidget* w, int radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(w->rect()), radius, radius);
    w->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

Button* footerButton(const QString& title, int fontSize)
{
    auto* button = new Button;
    button->setTitle(title, Button::ControlState::Normal);
    // White on the coloured picture behind it, as a custom button's title is by default.
    button->setTitleColor(Qt::white);
    QFont font = button->font();
    font.setPixelSize(fontSize);
    font.setBold(true);
    button->setFont(font);
    return button;
}

QPixmap filled(const QColor& color)
{
    QPixmap pixmap(1, 1);
    pixmap.fill(color);
    return pixmap;
}
} // namespace

QWidget* FormScreen::footerWithButton(const QRect& footerFrame, Button* button)
{
    auto* footer = new QWidget;
    footer->setGeometry(footerFrame);
    footer->resize(footerFrame.size());
    // From here the footer owns the button and deletes it with itself.
    button->setParent(footer);
    roundCorners(button, 5);
    return footer;
}

int FormScreen::footerWidth() const
{
    // Footers are made while the screen loads, before it has its size in the window; on the
    // phone the view is as wide as the window by then.
    const QWidget* key = Application::sharedApplication().keyWindow();
    return isVisible() || !key ? width() : key->width();
}

QWidget* FormScreen::makeTableViewFooterViewWithName(const QString& name, const QString& imageName,
                                                     int height, int fontSize,
                                                     std::function<void()> buttonAction)
{
    const int w = footerWidth();
    // The footer with this one title is 60 high, any other 80.
    const int h = name == QStringLiteral("退出当前账号") ? 60 : 80;
    Button* button = footerButton(name, fontSize);
    // The button keeps 15 pixels at each side and 10 below. With w 375, h 80 and height 40 it is
    // 345 wide and starts at y 30.
    button->setGeometry(15, h - height - 10, w - 30, height);
    button->setBackgroundImage(imageNamed(imageName));
    if (buttonAction) {
        // The screen is the connection's context, so the action is no longer called once the
        // screen is destroyed, even if the footer outlives it.
        connect(button, &Button::clicked, this, [action = std::move(buttonAction)] { action(); });
    }
    return footerWithButton(QRect(0, 0, w, h), button);
}

QWidget* FormScreen::makeTableViewFooterViewWithName(const QString& name,
                                                     const QColor& backgroundColor, int height,
                                                     int fontSize,
                                                     std::function<void()> buttonAction)
{
    const QWidget* key = Application::sharedApplication().keyWindow();
    // Uses the key window's width even when the screen is visible, unlike footerWidth; the host
    // window serves when there is no key window.
    const int screenW = key ? key->width() : hostWindow()->width();
    return makeTableViewFooterViewWithName(name, backgroundColor, height, fontSize,
                                           std::move(buttonAction), Qt::white, screenW);
}

QWidget* FormScreen::makeTableViewFooterViewWithName(const QString& name,
                                                     const QColor& backgroundColor, int height,
                                                     int fontSize,
                                                     std::function<void()> buttonAction,
                                                     const QColor& titleColor, int view_w)
{
    Button* button = footerButton(name, fontSize);
    button->setGeometry(15, 80 - height - 10, view_w - 30, height);
    // Replaces the white that footerButton has set.
    button->setTitleColor(titleColor);
    button->setBackgroundImage(filled(backgroundColor));
    if (buttonAction) {
        connect(button, &Button::clicked, this, [action = std::move(buttonAction)] { action(); });
    }
    return footerWithButton(QRect(0, 0, view_w, 80), button);
}

QWidget* FormScreen::makeTableViewFooterViewWithNames(const QStringList& names,
                                                      const QStringList& imageNames, int height,
                                                      int fontSize, ButtonTagBlock blockButtonTag)
{
    const int w = footerWidth();
    auto* footer = new QWidget;
    footer->resize(w, 80);
    const int n = int(names.size());
    for (int i = 0; i < n; ++i) {
        Button* button = footerButton(names.at(i), fontSize);
        button->setParent(footer);
        // Each button gets an equal share of the width less 10 pixels at both sides: with w 360
        // and two names they start at x 10 and 190 and are 160 wide. An empty list never reaches
        // the division by n.
        button->setGeometry(i * w / n + 10, 80 - height - 10, w / n - 20, height);
        // Fewer pictures than names is allowed; the remaining buttons get no background picture.
        if (i < imageNames.size()) {
            button->setBackgroundImage(imageNamed(imageNames.at(i)));
        }
        // pressButton takes the 100 off again, so the third button carries 102 and reports index
        // 2.
        button->setProperty("tag", 100 + i);
        roundCorners(button, 5);
        connect(button, &Button::clicked, this, [this, button] { pressButton(button); });
    }
    // The screen holds a single block: a later call replaces it for the buttons of earlier footers
    // too.
    m_buttonBlock = std::move(blockButtonTag);
    return footer;
}

void FormScreen::pressButton(Button* sender)
{
    if (sender != nullptr && m_buttonBlock) {
        m_buttonBlock(sender->property("tag").toInt() - 100);
    }
}
