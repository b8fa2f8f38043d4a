#pragma once
// The parent's leave notes of the current child, newest first, twenty a page. A tap on a note
// unfolds its buttons (one note at a time): delete and modify while it waits for review, and
// the teachers' contacts. The right button writes a new note.
#include "attendance/leave/LeavePageLoader.h"
#include "attendance/leave/ParentLeaveRowFrame.h"
#include "platform/TableView.h"
#include "ui/BaseScreen.h"

#include <QList>
#include <memory>

class ListScreenKit;
class RowDeletion;

class ParentLeaveListScreen : public BaseScreen,
                              private TableViewDataSource,
                              private TableViewDelegate
{
    Q_OBJECT
public:
    explicit ParentLeaveListScreen(QWidget* parent = nullptr);

    TableView* tableView() const;
    ListScreenKit* listKit() const { return m_kit; }
    const QList<ParentLeaveRowFrame>& frameStatus() const { return m_frameStatus; }
    int indexPage() const;
    int saveLastOpenSection() const { return m_saveLastOpenSection; }

    // The header of section s was tapped.
    void askForLeaveBarDetailViewDidViewRetuenSection(int section);
    void deleteNote(const std::shared_ptr<LeaveNoteModel>& note);
    void modifiNote(const std::shared_ptr<LeaveNoteModel>& note);
    void contactNote(const std::shared_ptr<LeaveNoteModel>& note);

    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    void pageArrived(LeavePageLoader::RefreshType type, const AttendanceRequests::LeaveList& notes);
    void removeNote(qint64 noteId);
    void setChoose(int section, bool choose);

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    ListScreenKit* m_kit = nullptr;
    LeavePageLoader* m_loader = nullptr;
    QList<ParentLeaveRowFrame> m_frameStatus;
    int m_saveLastOpenSection = -1;
    int m_askForeLeaveType = 0;
    std::shared_ptr<LeaveNoteModel> m_tempModelStatus;
    RowDeletion* m_deletion = nullptr;
};
