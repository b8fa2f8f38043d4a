#include "growth/record/GrowthChooserBar.h"

#include "platform/ImageNamed.h"
#include "ui/ViewDecorations.h"

#include <QVBoxLayout>

DataButton* growthChooserBar(QWidget* screen, QVBoxLayout* layout, const QString& boxTitle,
                             int boxWidth)
{
    auto* bar = new QWidget(screen);
    bar->setFixedHeight(44);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    bar->setPalette(palette);
    ViewDecorations::setShadow(bar);
    auto* box = new DataButton(bar);
    box->setObjectName(QStringLiteral("allSelectButton"));
    box->setImage(imageNamed(QStringLiteral("All_check_flag_off")));
    box->setImage(imageNamed(QStringLiteral("All_check_flag_on")), Button::ControlState::Selected);
    box->setTitle(boxTitle);
    QFont font = box->font();
    font.setPixelSize(15);
    box->setFont(font);
    box->setGeometry(15, 7, boxWidth, 30);
    layout->addWidget(bar);
    return box;
}
