// How a button shows its picture: one larger than the button is shrunk and centred, not
// placed by its full width (which showed the wrong part of an avatar); a disabled button's
// picture is faded.
#include "platform/Button.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

TEST(Button, PictureLargerThanTheButtonIsShrunkAndCentred)
{
    QImage picture(100, 100, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 50, 100, Qt::red);
    painter.fillRect(50, 0, 50, 100, Qt::blue);
    painter.end();

    Button button;
    button.resize(40, 40);
    button.setImage(QPixmap::fromImage(picture), Button::ControlState::Normal);
    const QImage shown = button.grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 20), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(34, 20), QColor(Qt::blue));

    button.resize(200, 100); // a wider button: the picture keeps its size, centred
    const QImage wide = button.grab().toImage();
    EXPECT_EQ(wide.pixelColor(55, 50), QColor(Qt::red));
    EXPECT_EQ(wide.pixelColor(145, 50), QColor(Qt::blue));
    EXPECT_NE(wide.pixelColor(45, 50), QColor(Qt::red));
}

TEST(Button, DisabledButtonFadesItsPictureUnlessItHasOneForThatState)
{
    QPixmap arrow(20, 20);
    arrow.fill(Qt::white);
    Button button;
    button.resize(20, 20);
    QPalette pal = button.palette();
    pal.setColor(button.backgroundRole(), Qt::black);
    button.setPalette(pal);
    button.setAutoFillBackground(true);
    button.setImage(arrow);
    const auto centre = [&button] { return button.grab().toImage().pixelColor(10, 10); };
    EXPECT_EQ(centre(), QColor(Qt::white));

    button.setEnabled(false); // a back button while its screen's write is on its way
    EXPECT_LT(centre().lightness(), 128);

    QPixmap own(20, 20);
    own.fill(Qt::red);
    button.setImage(own, Button::ControlState::Disabled);
    EXPECT_EQ(centre(), QColor(Qt::red));

    button.setEnabled(true);
    EXPECT_EQ(centre(), QColor(Qt::white));
}
