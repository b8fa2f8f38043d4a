/*
 * Fills a timeline row by building a new record card for each setModel() call and wiring its taps
 * to the cell's blocks. setIsMyProcess() and setIsPinglun() have to come before setModel(), which
 * reads both flags while building; the two press blocks are looked up at the tap and may be set
 * later.
 */
#include "growth/record/GrowthTimelineCell.h"

#include "growth/record/GrowthPictures.h"
#include "growth/record/GrowthRecordCardView.h"
#include "platform/Button.h"
#include "ui/FormScreen.h"
#include "ui/ViewDecorations.h"

GrowthTimelineCell::GrowthTimelineCell() : TableViewCell(QString::fromLatin1(kIdentifier))
{
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
    setBackgroundColor(Qt::transparent);
}

int GrowthTimelineCell::heightFor(const GrowthRecordModel& record)
{
    // The 4 matches setShowNumber(4) in setModel(); change both together, or the row height may no
    // longer fit the card.
    return GrowthRecordCardView::geometryFor(record, 4, false).height + 10;
}

int GrowthTimelineCell::estimatedHeightFor(const GrowthRecordModel& record)
{
    return GrowthRecordCardView::geometryFor(record, 4, false, true).height + 10;
}

void GrowthTimelineCell::setModel(const GrowthRecordModel& model,
                                  GrowthRecordCardViewDelegate* cardDelegate)
{
    m_model = model;
    // A reused cell still holds the last record's card; on first use the pointer is null and the
    // delete does nothing.
    delete m_detailsView;
    auto* card = new GrowthRecordCardView(contentView());
    m_detailsView = card;
    card->setGeometry(10, 0, GrowthRecordCardView::cardWidth(), 260);
    card->setIsPinglun(m_isPinglun);
    card->setIsProcessImage(true);
    card->setShowNumber(4);
    card->setDelegate(cardDelegate);
    // The height of 260 above is provisional until the card reports its own. m_rowH leaves out the
    // gap, which blockRowH() adds.
    card->setOverBlock([this, card](float height) {
        card->setGeometry(10, 0, GrowthRecordCardView::cardWidth(), int(height));
        m_rowH = int(height);
    });
    card->setProcessZan([this](bool liked) {
        if (m_pressAmazing) {
            m_pressAmazing(m_model, liked);
        }
    });
    card->setProcessImage([this](int index) {
        if (auto* screen = qobject_cast<FormScreen*>(ViewDecorations::findViewController(this))) {
            screen->showPhotoBrowserWithImageNameStr(m_model.pic_url(), m_model.pic_thumbnail(),
                                                     index);
        }
    });
    card->setDataSourceModel(model);
    card->drawSelf();
    if (m_isMyProcess) {
        auto* dele = new Button(card->backView());
        m_deleteButton = dele;
        dele->setObjectName(QStringLiteral("deleteButton"));
        dele->setImage(GrowthPictures::named(QStringLiteral("GrowthProcess_delete"), {46, 20}));
        // Placed from cardHeight(), hence after drawSelf(). For a card 200 high, y is 170, or 140
        // while m_isPinglun is set.
        dele->setGeometry(GrowthRecordCardView::cardWidth() - 56,
                          card->cardHeight() - 30 - (m_isPinglun ? 30 : 0), 46, 20);
        connect(dele, &QAbstractButton::clicked, this, [this] {
            if (m_pressDele) {
                m_pressDele(m_model);
            }
        });
        dele->show();
    }
    card->show();
}
