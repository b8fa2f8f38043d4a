#pragma once
// The parents of the teacher's classes, one collapsible section per class (all collapsed after
// every rebuild). On the contact list a tapped parent gets the action row under it; on the
// picker rows and whole classes are checked, and the checks are kept as positions. Collapsed
// classes show only their counts, so the parents may come later: they are decoded after the
// first paint, or at once by whatever needs them first.
#include "messages/ContactActionRows.h"
#include "messages/ContactsClassInfoModel.h"
#include "messages/ParentsContactsCell.h"
#include "messages/PickerClassHeaderView.h"
#include "platform/TableView.h"

#include <QSet>
#include <functional>

class PhoneCallCellDelegate;

class ClassParentsTable : public TableView,
                          public TableViewDataSource,
                          public TableViewDelegate,
                          public ParentsContactsCellDelegate,
                          public PickerClassHeaderViewDelegate
{
    Q_OBJECT
public:
    explicit ClassParentsTable(const QString& name, QWidget* parent = nullptr);

    void setChoosing(bool choosing) { m_choosing = choosing; }
    void setPhoneCallDelegate(PhoneCallCellDelegate* delegate) { m_phoneDelegate = delegate; }

    // The classes and, aligned with them, their parents; every class starts collapsed.
    void setClasses(const QList<ContactsClassInfoModel>& classes, const ParentLists& parents);
    // The classes and how many parents each has; load gives the parents when first needed.
    void setClasses(const QList<ContactsClassInfoModel>& classes, const QList<int>& counts,
                    std::function<ParentLists()> load);
    const QList<ContactsClassInfoModel>& classes() const { return m_classes; }
    const ParentLists& parents() const;
    bool hasParents() const { return !m_load; }
    const ParentLists& displayLists() const { return m_display; }
    bool isCollapsed(int section) const;
    const ContactActionRows<ParentContactsInfoModel>& actionRows() const { return m_actions; }

    // Expands or collapses a class (its header's button).
    void showOrHideSection(int section);

    // The picker's choice: checked rows in order, and the classes checked whole.
    QList<IndexPath> selectedRows() const { return m_rows; }
    QSet<int> selectedSections() const { return m_sections; }
    QList<ParentContactsInfoModel> selectedParents() const;

    using TableView::cellForRow;
    using TableView::numberOfRows;
    using TableView::numberOfSections;
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void parentContactsCell(ParentsContactsCell* cell, Button* touchSelectedBtn) override;
    void parentsMultipleHeader(PickerClassHeaderView* header, Button* selectedBtn) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void classesChanged();
    int countOf(int section) const;
    void updateSectionCheck(int section);

    QList<ContactsClassInfoModel> m_classes;
    // Filled from m_load on first use: reading the parents is not a change the screen sees.
    mutable ParentLists m_parents;
    mutable std::function<ParentLists()> m_load;
    QList<int> m_counts;
    ParentLists m_display;
    QList<bool> m_collapsed;
    ContactActionRows<ParentContactsInfoModel> m_actions;
    QList<IndexPath> m_rows;
    QSet<int> m_sections;
    PhoneCallCellDelegate* m_phoneDelegate = nullptr;
    bool m_choosing = false;
};
