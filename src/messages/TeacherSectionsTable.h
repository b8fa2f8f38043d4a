#pragma once
// A teacher list in letter sections with the letter index: the colleagues page, a parent's
// contacts and the pickers' teacher pages. On a contact list a tapped teacher gets the action
// row under it; on a picker each row has a check box and the chosen rows are kept as positions.
#include "messages/ContactActionRows.h"
#include "messages/ParentsContactsCell.h"
#include "messages/TeacherContactsInfo.h"
#include "platform/TableView.h"

#include <QStringList>
#include <QWidget>

class LetterIndexBar;
class ListScreenKit;
class PhoneCallCellDelegate;

class TeacherSectionsTable : public QWidget,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public ParentsContactsCellDelegate
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 20;

    explicit TeacherSectionsTable(const QString& tableName, QWidget* parent = nullptr);

    TableView* tableView() const { return m_table; }
    // The list kit the table sits in: a screen turns pulling down on through it.
    ListScreenKit* kit() const { return m_kit; }
    LetterIndexBar* indexBar() const { return m_indexBar; }

    // The cells' layout for teachers (0 colleagues, 1 a parent's teachers).
    void setShowType(int type) { m_showType = type; }
    // Check boxes in place of action rows.
    void setChoosing(bool choosing) { m_choosing = choosing; }
    void setPhoneCallDelegate(PhoneCallCellDelegate* delegate) { m_phoneDelegate = delegate; }

    // The shown sections and their letters; the display copy starts without an action row.
    void setSections(const TeacherSections& sections, const QStringList& letters);
    const TeacherSections& sections() const { return m_sections; }
    const TeacherSections& displaySections() const { return m_display; }
    QStringList letters() const { return m_letters; }
    const ContactActionRows<TeacherContactsInfo>& actionRows() const { return m_actions; }

    // The checked rows, in the order they were checked; only positions of the shown sections.
    QList<IndexPath> selectedRows() const { return m_selected; }
    // The teachers at the checked positions that still name one.
    QList<TeacherContactsInfo> selectedTeachers() const;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeader(TableView* tableView, int section) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void parentContactsCell(ParentsContactsCell* cell, Button* touchSelectedBtn) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ListScreenKit* m_kit;
    TableView* m_table;
    LetterIndexBar* m_indexBar;
    TeacherSections m_sections;
    TeacherSections m_display;
    QStringList m_letters;
    ContactActionRows<TeacherContactsInfo> m_actions;
    QList<IndexPath> m_selected;
    PhoneCallCellDelegate* m_phoneDelegate = nullptr;
    int m_showType = 0;
    bool m_choosing = false;
};
