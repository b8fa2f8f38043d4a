#pragma once
// Pull-to-refresh for a table view: a header above the first row (pull down) or a footer
// below the last (pull up). Pulling past its height and letting go, or beginRefreshing(),
// starts refreshing and calls the refreshing block; the screen ends it when its load is
// done. A footer can say that there is no more data, and then loads nothing.
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

class TableView;

class RefreshControl : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Header, Footer };
    enum class State { Idle, Pulling, Refreshing, NoMoreData };

    RefreshControl(Kind kind, std::function<void()> refreshingBlock, QWidget* parent = nullptr);
    static RefreshControl* header(std::function<void()> refreshingBlock);
    static RefreshControl* footer(std::function<void()> refreshingBlock);

    Kind kind() const { return m_kind; }
    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }
    QString stateText() const;
    // Replaces the text the control shows in a state.
    void setTitle(const QString& title, State state);
    void setRefreshingBlock(std::function<void()> block) { m_block = std::move(block); }

    // Starts refreshing (scrolling it into view) and calls the block; does nothing while
    // refreshing, while hidden, or (footer) with no more data.
    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    // Hiding it takes it out of the table: no room, no pulling.
    void setVisible(bool visible) override;

signals:
    void stateChanged(RefreshControl::State state);

private:
    friend class TableView;

    void setState(State state);
    // The table reports how far it is pulled past its end.
    void setPullDistance(int distance);
    TableView* table() const { return m_table; }

    Kind m_kind;
    State m_state = State::Idle;
    std::function<void()> m_block;
    QLabel* m_label;
    QHash<State, QString> m_titles;
    QPointer<TableView> m_table;
};
