/*
 * Builds a dark two-button chooser and turns a tap into a choice number for the stored callback.
 * Each button carries a tag, and buttonAction maps the tag to the choice. The callback may be set
 * after construction, since it is looked up at the tap.
 */
#include "messages/NoticeActionPopupView.h"

#include <QPushButton>
#include <QVBoxLayout>

NoticeActionPopupView::NoticeActionPopupView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CGNotificationPublish_Teacher_View"));
    // A QWidget subclass paints its style sheet background only with this attribute; the object
    // name above must match the selector below.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#CGNotificationPublish_Teacher_View { background: rgba(51,51,51,230); border-radius: 4px; "
        "}"
        "QPushButton { color: white; background: transparent; border: none; font-size: 15px; "
        "padding: 8px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    const struct {
        int tag;
        const char* name;
        QString title;
    } buttons[] = {{kSearchTag, "searchChoice", QStringLiteral("搜索通知")},
                   {kPublishTag, "publishChoice", QStringLiteral("发布通知")}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.title, this);
        button->setObjectName(QLatin1String(b.name));
        button->setProperty("tag", b.tag);
        connect(button, &QPushButton::clicked, this, [this, tag = b.tag] { buttonAction(tag); });
        layout->addWidget(button);
    }
    adjustSize();
}

void NoticeActionPopupView::buttonAction(int tag)
{
    // A tap before a callback is set does nothing.
    if (!m_block) {
        return;
    }
    if (tag == kPublishTag) {
        m_block(1);
    } else if (tag == kSearchTag) {
        m_block(0);
    }
}
