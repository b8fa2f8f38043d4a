/*
 * Builds a two-column grid of radio buttons from a list of groups, sizes itself to the rows and
 * reports that height. A click is passed on with its button, and the selected state is left to the
 * receiver. The height block runs at the end of setDataSource, so it has to be set before that
 * call to hear of it.
 */
#include "messages/NotificationGroupView.h"

#include "ui/CheckPicture.h"
#include "ui/DataButton.h"

NotificationGroupView::NotificationGroupView(QWidget* parent) : QWidget(parent) {}

void NotificationGroupView::setDataSource(const QVariantList& groups)
{
    // The old buttons are deleted at once, so pointers taken from buttons() before this call are
    // no longer valid.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_dataSource = groups;
    int bottom = 0;
    for (int i = 0; i < groups.size(); ++i) {
        const QVariantMap group = groups.at(i).toMap();
        auto* button = new DataButton(this);
        // At a width of 320 the columns start at x 20 and 180. Groups 0 and 1 share y 11, and
        // group 2 starts the next row at y 55.
        const int x = i % 2 == 0 ? 20 : width() / 2 + 20;
        button->setGeometry(x, (i / 2) * 44 + 11, 120, 20);
        button->setTitle(group.value(QStringLiteral("name")).toString());
        QFont font = button->font();
        font.setPixelSize(14);
        button->setFont(font);
        button->setImage(CheckPicture::named(QStringLiteral("radio-off"), false));
        button->setImage(CheckPicture::named(QStringLiteral("radio-on"), true),
                         Button::ControlState::Selected);
        button->setProperty("tag", 200 + i);
        button->setObjectName(QStringLiteral("group%1").arg(i));
        // A group without a number id gets "," as its id, which no notice's list matches.
        bool ok = false;
        const qint64 id = group.value(QStringLiteral("id")).toLongLong(&ok);
        button->setButtonID(ok ? QString::number(id) : QStringLiteral(","));
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            if (m_toggleBlock) {
                m_toggleBlock(button);
            }
        });
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
        m_buttons.append(button);
        bottom = button->geometry().y() + button->height();
    }
    // Three groups end at 55 + 20 = 75, which makes the height 86.
    const int height = groups.isEmpty() ? 0 : bottom + 11;
    resize(width(), height);
    if (m_heightBlock) {
        m_heightBlock(height);
    }
}
