/*
 * Puts a text field and a button above a notice list and hands the typed text to that list as its
 * search. Keyboard focus decides the mode: the event filter sees focus enter or leave the field,
 * and setEditing then switches the button between searching and closing. The list answers through
 * the delegate methods, which store a tapped result in the shared NoticeListHolder and then call
 * the matching block, if the owner has set one.
 */
#include "messages/NoticeSearchView.h"

#include "messages/NoticeListHolder.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "ui/ListScreenKit.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>

namespace
{
constexpr int kBarHeight = 50;
} // namespace

NoticeSearchView::NoticeSearchView(const QRect& frame, int type, QWidget* parent)
    : QWidget(parent), m_type(type)
{
    setObjectName(QStringLiteral("CGNotificationSearchView"));
    // Qt holds back the resize event of a widget that is not shown yet, so resizeEvent does not
    // run here, before the children it moves exist.
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(palette);

    m_textField = new QLineEdit(this);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setPlaceholderText(QStringLiteral("请输入通知标题"));
    m_textField->setStyleSheet(QStringLiteral(
        "QLineEdit { background: white; border: 1px solid rgb(220,220,220); border-radius: 4px; "
        "padding: 0 8px; }"));
    m_searchButton = new Button(this);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_searchButton->setTitle(QStringLiteral("搜索"));
    m_searchButton->setTitle(QStringLiteral("关闭"), Button::ControlState::Selected);
    m_searchButton->setTitleColor(QColor(47, 186, 204));
    m_searchButton->setTitleColor(QColor(47, 186, 204), Button::ControlState::Selected);
    connect(m_searchButton, &Button::clicked, this, &NoticeSearchView::searchOrDismiss);
    connect(m_textField, &QLineEdit::returnPressed, this, [this] { textFieldShouldReturn(); });
    m_textField->installEventFilter(this);

    // The list takes what the bar leaves: a 320 by 400 frame gives it y 50 and a height of 350.
    m_listView =
        new NotificationListView(QRect(0, kBarHeight, width(), height() - kBarHeight), type, this);
    m_listView->setDelegate(this);
    // Must come after the list is made, because setEditing reaches the empty picture through
    // m_listView.
    setEditing(false);
}

void NoticeSearchView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At a width of 320 the field spans x 10 to 240 and the button x 245 to 310, which leaves a
    // gap of 5 between them and a margin of 10 at the right.
    m_textField->setGeometry(10, 8, width() - 90, 34);
    m_searchButton->setGeometry(width() - 75, 8, 65, 34);
    m_listView->setGeometry(0, kBarHeight, width(), height() - kBarHeight);
}

void NoticeSearchView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The keyboard opens when the panel is placed, not each time its screen shows again (back
    // from a result's detail), where the user may have closed it.
    if (!m_placed) {
        m_placed = true;
        m_textField->setFocus(Qt::OtherFocusReason);
    }
}

bool NoticeSearchView::textFieldShouldReturn()
{
    // Losing the focus passes through eventFilter, so the button already offers to close when the
    // search starts. With an empty text this is the whole effect.
    m_textField->clearFocus();
    const QString text = m_textField->text();
    if (!text.isEmpty()) {
        m_listView->reloadListData();
        m_listView->networkWithSearchString(text);
    }
    return true;
}

void NoticeSearchView::searchOrDismiss()
{
    // Selected stands for "not editing", as setEditing sets it.
    if (m_searchButton->isSelected()) {
        if (m_signBlock) {
            m_signBlock();
        }
        return;
    }
    // Unlike the return key, the button also sends an empty text, which the list takes as a search
    // for every notice.
    m_listView->networkWithSearchString(m_textField->text());
    m_textField->clearFocus();
}

void NoticeSearchView::setEditing(bool editing)
{
    m_searchButton->setSelected(!editing);
    // The no-data picture stays out of the way while typing.
    ImageView* empty = m_listView->kit()->emptyView();
    // The cast gives null both for no effect and for one of another type. The picture owns the
    // effect set on it, so later calls find and reuse the same one.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(empty->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(empty);
        empty->setGraphicsEffect(effect);
    }
    // Opacity is used rather than visibility, so a picture the list has hidden stays hidden when
    // editing ends.
    effect->setOpacity(editing ? 0.0 : 1.0);
}

bool NoticeSearchView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textField) {
        if (event->type() == QEvent::FocusIn) {
            setEditing(true);
        } else if (event->type() == QEvent::FocusOut) {
            setEditing(false);
        }
    }
    // The event is only watched and still goes on to the field, which needs it for its own focus
    // handling.
    return QWidget::eventFilter(watched, event);
}

void NoticeSearchView::notificationListView(NotificationListView* view,
                                            const QList<NotificationListModel>& notis,
                                            int selectIndex)
{
    // The holder is filled before the block runs, so the block can open the detail from it.
    // selectIndex counts within the same list that is stored beside it.
    NoticeListHolder& holder = NoticeListHolder::shareInstance();
    holder.allNoti = notis;
    holder.selectIndex = selectIndex;
    holder.type = view->type();
    if (m_changeBlock) {
        m_changeBlock(false);
    }
}

void NoticeSearchView::notificationListView_Dele(NotificationListView*)
{
    if (m_changeBlock) {
        m_changeBlock(true);
    }
}

void NoticeSearchView::notificationListView_Edit(NotificationListView*, const QString& notiID)
{
    if (m_editBlock) {
        m_editBlock(notiID);
    }
}
