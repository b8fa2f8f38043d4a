// How a button lays out its picture: one larger than the button is shrunk and centred, not
// placed by its full width (which showed the wrong part of an avatar).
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
