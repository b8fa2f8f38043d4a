/*
 * Shows one record as a table row. Each setModel call throws the old card away and builds a new
 * one, whose taps go on to the owner's callbacks, the delegate or the photo browser. The flags for
 * an owned record and an open comment are read during that build, so they must be set before it.
 */
#include "growth/record/GrowthProcessMainCell.h"

#include "growth/record/GrowthPictures.h"
#include "growth/record/ProcessDetailsView.h"
#include "platform/Button.h"
#include "ui/GGViewController.h"
#include "ui/GGViewLayer.h"

GrowthProcessMainCell::GrowthProcessMainCell() : TableViewCell(QString::fromLatin1(kIdentifier))
{
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
    setBackgroundColor(Qt::transparent);
}

int GrowthProcessMainCell::heightFor(const ProcessDetailsModel& record)
{
    // The 4 is the picture limit and has to match setShowNumber(4) in setModel, or the row and its
    // card would differ in height; the 10 is the gap below the card.
    return ProcessDetailsView::geometryFor(record, 4, false).height + 10;
}

int GrowthProcessMainCell::estimatedHeightFor(const ProcessDetailsModel& record)
{
    return ProcessDetailsView::geometryFor(record, 4, false, true).height + 10;
}

void GrowthProcessMainCell::setModel(const ProcessDetailsModel& model,
                                     ProcessDetailsViewDelegate* cardDelegate)
{
    m_model = model;
    delete m_detailsView;
    auto* card = new ProcessDetailsView(contentView());
    m_detailsView = card;
    card->setGeometry(10, 0, ProcessDetailsView::cardWidth(), 260);
    card->setIsPinglun(m_isPinglun);
    card->setIsProcessImage(true);
    card->setShowNumber(4);
    card->setDelegate(cardDelegate);
    // The height of 260 is provisional: this block sets the real one when the card reports it, so
    // it has to be in place before drawSelf.
    card->setOverBlock([this, card](float height) {
        card->setGeometry(10, 0, ProcessDetailsView::cardWidth(), int(height));
        m_rowH = int(height);
    });
    card->setProcessZan([this](bool liked) {
        if (m_pressAmazing) {
            m_pressAmazing(m_model, liked);
        }
    });
    card->setProcessImage([this](int index) {
        if (auto* screen = qobject_cast<GGViewController*>(GGViewLayer::findViewController(this))) {
            screen->showPhotoBrowserWithImageNameStr(m_model.pic_url(), m_model.pic_thumbnail(),
                                                     index);
        }
    });
    card->setDataSourceModel(model);
    card->drawSelf();
    if (m_isMyProcess) {
        // Added after drawSelf because it sits on the drawn back view and is placed from the final
        // card height.
        auto* dele = new Button(card->backView());
        m_deleteButton = dele;
        dele->setObjectName(QStringLiteral("deleteButton"));
        dele->setImage(GrowthPictures::named(QStringLiteral("GrowthProcess_delete"), {46, 20}));
        dele->setGeometry(ProcessDetailsView::cardWidth() - 56,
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
