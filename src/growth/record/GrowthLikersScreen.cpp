/*
 * Lays out a record's likers as a grid of heads and names inside a scroll area. The record and the
 * view may come in either order: setDetailsMode stores the record and draws only if the scroll
 * area exists, and viewDidLoad draws a record that was stored earlier. Each drawing clears the old
 * grid and builds it anew.
 */
#include "growth/record/GrowthLikersScreen.h"

#include "growth/record/GrowthLikerModel.h"
#include "growth/record/GrowthPictures.h"
#include "growth/record/LikerHeadButton.h"
#include "ui/PictureOverlayOpener.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

GrowthLikersScreen::GrowthLikersScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("CGPraiseListViewController"));
}

void GrowthLikersScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("点赞的人"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content->setPalette(palette);
    // The scroll area takes ownership of content but does not resize it, so drawUI must set its
    // size.
    m_scrollView->setWidget(content);
    layout->addWidget(m_scrollView);
    if (m_detailsMode) {
        drawUI(*m_detailsMode);
    }
}

void GrowthLikersScreen::setDetailsMode(const GrowthRecordModel& record)
{
    m_detailsMode = record;
    if (m_scrollView) {
        drawUI(record);
    }
}

void GrowthLikersScreen::drawUI(const GrowthRecordModel& record)
{
    const int w = GrowthLook::kScreenWidth;
    QWidget* content = m_scrollView->widget();
    // Direct children only: deleting a head also deletes what is inside it, and a recursive list
    // would then delete those widgets twice.
    qDeleteAll(content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    m_signButton = nullptr;
    const QList<GrowthLikerModel> likers = GrowthLikerModel::likersOf(record);
    const double a = 0.12 * w;
    const double e = a + 10;
    // As many cells as fit, with the remainder split between both sides. For a width of 400, a is
    // 48, e 58, columns 6 and m 26; liker 7 then sits in row 1, column 1, at x 84 and y 73.
    const int columns = int(w / e);
    const double m = (w - columns * e) / 2;
    // A row holds the head, a 2-pixel gap and the 15-pixel name, which leaves about 3 pixels
    // before the next row.
    const double p = a + 20;
    int bottom = 0;
    for (int k = 0; k < likers.size(); ++k) {
        const int r = k / columns;
        const int c = k % columns;
        auto* button = new LikerHeadButton(likers.at(k), int(a), content);
        button->setObjectName(QStringLiteral("liker%1").arg(k));
        button->setGeometry(int(m + c * e), int(5 + r * p), int(a), int(a));
        const QString img = likers.at(k).img;
        connect(button, &QAbstractButton::clicked, this,
                [this, img] { PictureOverlayOpener::showHeaderImageWithUrl(this, img); });
        // Widgets added to a parent that is already visible stay hidden until shown, as happens
        // when the record arrives late.
        button->show();
        m_signButton = button;
        auto* name = new QLabel(content);
        name->setObjectName(QStringLiteral("likerName%1").arg(k));
        name->setTextFormat(Qt::PlainText);
        name->setText(likers.at(k).name);
        name->setAlignment(Qt::AlignCenter);
        QFont font = name->font();
        font.setPixelSize(12);
        name->setFont(font);
        name->setGeometry(button->x(), button->geometry().bottom() + 3, button->width(), 15);
        name->show();
        bottom = name->geometry().bottom();
    }
    content->resize(w, m_signButton ? bottom + 5 : 0);
}
