#include "terminal/settings/SilentCell.h"

#include "ui/SlidingSwitch.h"
#include "ui/SwitchView.h"
#include "ui/Theme.h"

#include <QLabel>

#include <algorithm>

SilentCell::SilentCell(const QString& reuseIdentifier)
    : SwipeActionCell(reuseIdentifier, ActionSpan::WholeRow), m_title(new QLabel(front())),
      m_detail(new QLabel(front())), m_switch(new SwitchView(front()))
{
    m_title->setObjectName(QStringLiteral("silentTitleLable"));
    m_detail->setObjectName(QStringLiteral("silentDetailLable"));
    m_switch->setObjectName(QStringLiteral("wkSwitch"));
    for (QLabel* label : {m_title, m_detail}) {
        label->setTextFormat(Qt::PlainText);
    }
    QFont font = m_title->font();
    font.setPixelSize(17);
    m_title->setFont(font);
    font.setPixelSize(13);
    m_detail->setFont(font);
    m_detail->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(Theme::kTextSecondary).name()));
    setSelectionStyle(SelectionStyle::None);
}

SlidingSwitch* SilentCell::wkSwitch() const
{
    return m_switch->wkSwitch();
}

void SilentCell::layoutFront(int w, int h)
{
    const int switchWidth = m_switch->sizeHint().width();
    const int switchX = w - switchWidth - 10;
    // The switch's touch area is wider than the switch it draws: the texts may reach up to the
    // drawn switch, which an open row, narrowed by its buttons, needs for "22:00至06:05".
    const int drawnLeft = switchX + (switchWidth - wkSwitch()->sizeHint().width()) / 2;
    int textWidth = std::max(0, drawnLeft - 8 - 15);
    // An open row is narrowed by its buttons; when its texts no longer fit beside the switch
    // (a line of five or more days), the switch, which is not for use on an open row, makes
    // room, so the row still says whole which alarm or period the buttons are for.
    const int needed = std::max(m_title->sizeHint().width(), m_detail->sizeHint().width());
    const bool switchMakesRoom = w < width() && needed > textWidth;
    m_switch->setVisible(!switchMakesRoom);
    if (switchMakesRoom) {
        textWidth = std::max(0, w - 15 - 10);
    }
    m_title->setGeometry(15, 6, textWidth, h / 2 - 4);
    m_detail->setGeometry(15, h / 2 + 2, textWidth, h / 2 - 8);
    m_switch->setGeometry(switchX, (h - 44) / 2, switchWidth, 44);
}
