#pragma once
// The about screen: three rows (about us, function introduction, system notices) and a link
// to the service agreement, each opening the page screen with its type.
#include "platform/Button.h"
#include "platform/TableView.h"
#include "ui/FormScreen.h"

#include <QStringList>

class AboutScreen : public FormScreen, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    explicit AboutScreen(QWidget* parent = nullptr);

    TableView* tabelView() const { return m_tabelView; }
    QStringList dataSource() const { return m_dataSource; }
    // The agreement link of the scene.
    Button* protocolBtn() const { return m_protocolBtn; }
    // The page type chosen last.
    int chosenType() const { return type; }

    // The agreement link's action.
    void pressProtocol(QObject* sender = nullptr);
    // 44 points on a 320-point-wide main screen, 50 otherwise.
    static int rowHeightForScreenWidth(int width);

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    void layoutViews();

    TableView* m_tabelView = nullptr;
    Button* m_protocolBtn = nullptr;
    QStringList m_dataSource;
    int type = 0;
};
