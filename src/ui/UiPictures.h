#pragma once
// The pictures the UI kit ships (no-data, placeholder, check marks, send failure); the
// resources of a static library must be registered before first use.
void initUiPictures();

#include "platform/Button.h"

#include <QColor>
#include <QPixmap>
#include <QString>

// The named picture, or where the program ships none, a drawn rounded plate of the given size
// and colour, so that a button still reads as a button.
QPixmap namedOrDrawnPlate(const QString& name, const QSize& size, const QColor& colour);

// A button's background for state: a drawn rounded plate of the colour whose corners stay round
// at whatever size the button has or takes later (a plate drawn at one size and stretched to
// another turns its ends into flat, uneven ones).
void setPlateBackground(Button* button, const QColor& colour,
                        Button::ControlState state = Button::ControlState::Normal);
// The same plate edged with a line of the outline colour and width, also round at any size.
void setOutlinedPlateBackground(Button* button, const QColor& colour, const QColor& outline,
                                qreal outlineWidth,
                                Button::ControlState state = Button::ControlState::Normal);
