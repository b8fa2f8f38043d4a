#include "growth/record/CGProcess__praise_view.h"

#include "growth/record/CGProcess__praise_model.h"
#include "growth/record/GrowthPictures.h"
#include "growth/record/LikerHeadButton.h"

#include <QLabel>
#include <cmath>

namespace
{
constexpr int kMaxShown = 50;
}

CGProcess__praise_view::CGProcess__praise_view(QWidget* parent) : GGView(parent)
{
    setObjectName(QStringLiteral("CGProcess__praise_view"));
}

double CGProcess__praise_view::side()
{
    return 0.12 * GrowthLook::kScreenWidth;
}

double CGProcess__praise_view::gap()
{
    return (GrowthLook::kScreenWidth - 70 - 6 * side()) / 8;
}

void CGProcess__praise_view::setModel(const ProcessDetailsModel& model)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    const QList<CGProcess__praise_model> likers = CGProcess__praise_model::likersOf(model);
    if (likers.isEmpty()) {
        return;
    }
    const double a = side();
    const double g = gap();
    auto* word = new QLabel(QStringLiteral("赞"), this);
    word->setObjectName(QStringLiteral("praiseLabel"));
    QFont font = word->font();
    font.setPixelSize(15);
    word->setFont(font);
    QPalette wp = word->palette();
    wp.setColor(QPalette::WindowText, QColor(80, 80, 80));
    word->setPalette(wp);
    word->adjustSize();
    word->move(20, int(a / 2 + 5 - word->height() / 2.0));
    const double left = 20 + word->width();
    const int count = std::min(int(likers.size()), kMaxShown + 1);
    for (int k = 0; k < count; ++k) {
        const int r = k / 6;
        const int c = k % 6;
        const QRect frame(int(std::lround(left + 10 + g + c * (a + g))),
                          int(std::lround(5 + r * (a + g))), int(a), int(a));
        GGButton* button = nullptr;
        if (k == kMaxShown) {
            button = new GGButton(this);
            button->setObjectName(QStringLiteral("moreButton"));
            button->setBackgroundImage(
                GrowthPictures::named(QStringLiteral("process_more"), frame.size()));
            button->setMax(true);
        } else {
            button = new LikerHeadButton(likers.at(k), int(a), this);
            button->setObjectName(QStringLiteral("liker%1").arg(k));
        }
        button->setGeometry(frame);
        connect(button, &QAbstractButton::clicked, this, [this, button] { press(button); });
        button->show();
    }
}

void CGProcess__praise_view::press(GGButton* button)
{
    if (m_block && button) {
        m_block(button, button->max());
    }
}

float CGProcess__praise_view::returnSelf_H_With_W(float, const ProcessDetailsModel& model)
{
    const int n = CGProcess__praise_model::countOf(model);
    const int rows = n > kMaxShown ? 9 : (n + 5) / 6;
    const double h = rows * (side() + gap()) + 12 - gap();
    return h > 10 ? float(h) : 1.0f;
}
