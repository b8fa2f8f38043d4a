/*
 * Places the likers' heads in rows of six after a leading word, and computes the matching height
 * without building any widgets. setModel and returnSelf_H_With_W share side() and gap(), so a
 * change to the grid in one must be repeated in the other. Taps on the buttons go through press to
 * the owner's block.
 */
#include "growth/record/GrowthLikersView.h"

#include "growth/record/GrowthLikerModel.h"
#include "growth/record/GrowthPictures.h"
#include "growth/record/LikerHeadButton.h"

#include <QLabel>
#include <cmath>

namespace
{
constexpr int kMaxShown = 50;
}

GrowthLikersView::GrowthLikersView(QWidget* parent) : PhotoBrowsingView(parent)
{
    setObjectName(QStringLiteral("CGProcess__praise_view"));
}

double GrowthLikersView::side()
{
    return 0.12 * GrowthLook::kScreenWidth;
}

double GrowthLikersView::gap()
{
    // For a width of 400 the side is 48 and the gap (400 - 70 - 288) / 8 = 5.25.
    return (GrowthLook::kScreenWidth - 70 - 6 * side()) / 8;
}

void GrowthLikersView::setModel(const GrowthRecordModel& model)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    const QList<GrowthLikerModel> likers = GrowthLikerModel::likersOf(model);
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
    // Centres the word on the first row of heads, whose top is at 5.
    word->move(20, int(a / 2 + 5 - word->height() / 2.0));
    const double left = 20 + word->width();
    // One place beyond the limit is kept for the more button: 50 likers give 50 heads, while 51 or
    // more give 50 heads and the button at index 50, in the ninth row.
    const int count = std::min(int(likers.size()), kMaxShown + 1);
    for (int k = 0; k < count; ++k) {
        const int r = k / 6;
        const int c = k % 6;
        const QRect frame(int(std::lround(left + 10 + g + c * (a + g))),
                          int(std::lround(5 + r * (a + g))), int(a), int(a));
        DataButton* button = nullptr;
        if (k == kMaxShown) {
            button = new DataButton(this);
            button->setObjectName(QStringLiteral("moreButton"));
            button->setBackgroundImage(
                GrowthPictures::named(QStringLiteral("process_more"), frame.size()));
            // press passes max() on as isMore, which is how the owner learns that this button was
            // tapped.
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

void GrowthLikersView::press(DataButton* button)
{
    if (m_block && button) {
        m_block(button, button->max());
    }
}

float GrowthLikersView::returnSelf_H_With_W(float, const GrowthRecordModel& model)
{
    const int n = GrowthLikerModel::countOf(model);
    // Rounds up to whole rows: 7 likers need 2. Past the limit the 51 places fill 9 rows, however
    // many likers there are.
    const int rows = n > kMaxShown ? 9 : (n + 5) / 6;
    // The last row has no gap below it, so one is taken off. At width 400, 7 likers give 2 * 53.25
    // + 12 - 5.25 = 113.25; none gives 6.75, which becomes 1.
    const double h = rows * (side() + gap()) + 12 - gap();
    return h > 10 ? float(h) : 1.0f;
}
