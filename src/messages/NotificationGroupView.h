#pragma once
// The custom-group buttons of the older notice publisher: one radio button per group of the
// 7/4 reply, two to a row, each carrying its group's id.
#include <QVariantList>
#include <QWidget>
#include <functional>

class DataButton;

class NotificationGroupView : public QWidget
{
    Q_OBJECT
public:
    explicit NotificationGroupView(QWidget* parent = nullptr);

    QVariantList dataSource() const { return m_dataSource; }
    // Lays the groups out ({"id", "name"} each) and reports the new height.
    void setDataSource(const QVariantList& groups);
    void setHeightBlock(std::function<void(int height)> block) { m_heightBlock = std::move(block); }
    void setToggleBlock(std::function<void(DataButton* button)> block)
    {
        m_toggleBlock = std::move(block);
    }
    QList<DataButton*> buttons() const { return m_buttons; }

private:
    QVariantList m_dataSource;
    QList<DataButton*> m_buttons;
    std::function<void(int)> m_heightBlock;
    std::function<void(DataButton*)> m_toggleBlock;
};
