#pragma once
// The children the user cares for (a parent's children, or the pupils of the class a teacher
// chose), in one of three modes: browsing opens a child's profile, binding binds the scanned
// or typed terminal to the tapped child, selection hands the child to the terminal list. A
// parent adds children here and deletes those without a school.
#include "net/RequestSerial.h"
#include "platform/TableView.h"
#include "terminal/model/TerminalRows.h"
#include "ui/FormScreen.h"
#include "ui/SwipeRowController.h"

#include <functional>

class ListScreenKit;
class ReloadAfterUnsettledWrites;
class RowDeletion;
class WriteFlow;
class Button;

class CaredChildrenScreen : public FormScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
    Q_PROPERTY(QString classID READ classID WRITE setClassID)
    Q_PROPERTY(QString className READ className WRITE setClassName)
public:
    enum Mode { Browsing = 0, Binding = 1, Selection = 2 };
    using SelectionBlock = std::function<void(const CaredChildModel& child)>;

    explicit CaredChildrenScreen(QWidget* parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    QString classID() const { return m_classID; }
    void setClassID(const QString& classID) { m_classID = classID; }
    QString className() const { return m_className; }
    void setClassName(const QString& className) { m_className = className; }
    const MyTerminalModel& model() const { return m_model; }
    void setModel(const MyTerminalModel& model) { m_model = model; }
    void didSelectedStudent(SelectionBlock block) { m_block = std::move(block); }

    const QList<CaredChildModel>& dataSource() const { return m_dataSource; }
    TableView* tableView() const;
    QWidget* unAttentionView() const { return m_unAttentionView; }
    Button* addAttentionPeopleButton() const { return m_addButton; }
    // The row whose mark is set (binding and selection modes); -1 none.
    int markedRow() const;
    WriteFlow* bindFlow() const { return m_bindFlow; }

    void reloadData();
    void networkWithAttentionList();
    // A tap on row.
    void selectChild(int row);
    // Whether row may be deleted: a parent outside the demo account, a child without a school.
    bool canDelete(int row) const;
    // Asks, then deletes the child of row (the delete button a swipe on the row uncovers).
    void deleteMyAttentionPeople(int row);
    SwipeRowController& swipe() { return m_swipe; }
    RowDeletion* deletion() const { return m_deletion; }
    void navBarButtonItemAction(QObject* sender) override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    void hideUnDataView();
    void dismissViewController();
    int rowOf(const QString& uidChild) const;
    // The child the service has deleted leaves the list.
    void removeChild(const QString& uidChild);

    int m_type = Browsing;
    QString m_classID;
    QString m_className;
    MyTerminalModel m_model;
    SelectionBlock m_block;
    QList<CaredChildModel> m_dataSource;
    ListScreenKit* m_kit = nullptr;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    RequestSerial m_listSerial;
    QWidget* m_unAttentionView = nullptr;
    Button* m_addButton = nullptr;
    // The child last tapped, by id: a reload of the list keeps its mark on the same child.
    QString m_markedChild;
    WriteFlow* m_bindFlow = nullptr;
    RowDeletion* m_deletion = nullptr;
    SwipeRowController m_swipe;
    CaredChildModel m_bindChild;
    CaredChildModel m_profileChild;
};
