/*
 * Runs one control as a small state machine behind a centred label. State changes go through
 * setState(), which updates the text, then tells the table, then emits stateChanged.
 * setPullDistance() moves only between Idle and Pulling, while beginRefreshing() enters Refreshing
 * and runs the block, which must lead to one of the end calls.
 */
#include "platform/RefreshControl.h"

#include "platform/TableView.h"

#include <QVBoxLayout>

RefreshControl::RefreshControl(Kind kind, std::function<void()> refreshingBlock, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_block(std::move(refreshingBlock))
{
    setObjectName(kind == Kind::Header ? QStringLiteral("refreshHeader")
                                       : QStringLiteral("refreshFooter"));
    setFixedHeight(kind == Kind::Header ? 54 : 44);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("refreshStateLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("color: rgb(90, 90, 90); font-size: 14px;"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_label);
    m_label->setText(stateText());
}

RefreshControl* RefreshControl::header(std::function<void()> refreshingBlock)
{
    // Created without a parent, so whoever receives it has to place it in a widget or delete it.
    return new RefreshControl(Kind::Header, std::move(refreshingBlock));
}

RefreshControl* RefreshControl::footer(std::function<void()> refreshingBlock)
{
    return new RefreshControl(Kind::Footer, std::move(refreshingBlock));
}

void RefreshControl::setTitle(const QString& title, State state)
{
    m_titles.insert(state, title);
    // The title may be for another state; stateText() reads the current one, so the label then
    // stays as it was.
    m_label->setText(stateText());
}

QString RefreshControl::stateText() const
{
    // A title that was set wins over the built-in text for its state.
    if (const auto it = m_titles.constFind(m_state); it != m_titles.cend()) {
        return *it;
    }
    const bool header = m_kind == Kind::Header;
    switch (m_state) {
    case State::Idle:
        return header ? QStringLiteral("下拉刷新") : QStringLiteral("上拉加载更多");
    case State::Pulling:
        return header ? QStringLiteral("松开刷新") : QStringLiteral("松开加载更多");
    case State::Refreshing:
        return header ? QStringLiteral("正在刷新...") : QStringLiteral("正在加载...");
    case State::NoMoreData:
        return QStringLiteral("没有更多数据了");
    }
    return {};
}

void RefreshControl::setState(State state)
{
    if (m_state == state) {
        return;
    }
    // Stored before anyone is told, so a table or slot that asks for state() sees the new one.
    m_state = state;
    m_label->setText(stateText());
    if (m_table) {
        m_table->refreshControlChanged();
    }
    emit stateChanged(state);
}

void RefreshControl::beginRefreshing()
{
    // isHidden() looks at the control itself: an ancestor that is not on screen yet does not stop
    // a refresh.
    if (m_state == State::Refreshing || m_state == State::NoMoreData || isHidden()) {
        return;
    }
    setState(State::Refreshing);
    if (m_table) {
        // Read after setState() has notified the table, so maxOffset() reflects whatever the table
        // changed in response.
        m_table->setContentOffset(m_kind == Kind::Header ? 0 : m_table->maxOffset());
    }
    if (m_block) {
        auto block = m_block; // the block may replace this control or close the screen
        block();
    }
}

void RefreshControl::endRefreshing()
{
    // NoMoreData is left alone, so calling this after endRefreshingWithNoMoreData() does not undo
    // it.
    if (m_state == State::Refreshing || m_state == State::Pulling) {
        setState(State::Idle);
    }
}

void RefreshControl::endRefreshingWithNoMoreData()
{
    setState(State::NoMoreData);
}

void RefreshControl::resetNoMoreData()
{
    if (m_state == State::NoMoreData) {
        setState(State::Idle);
    }
}

void RefreshControl::setPullDistance(int distance)
{
    // For a header 54 high, 53 stays Idle, 54 becomes Pulling, and going back to 53 returns to
    // Idle. Refreshing and NoMoreData ignore the distance.
    if (m_state == State::Idle && distance >= height()) {
        setState(State::Pulling);
    } else if (m_state == State::Pulling && distance < height()) {
        setState(State::Idle);
    }
}

void RefreshControl::setVisible(bool visible)
{
    // Taken before the base call, so the table is told only of a real change.
    const bool was = !isHidden();
    QWidget::setVisible(visible);
    if (was != visible && m_table) {
        m_table->refreshControlChanged();
    }
}
