/*
 * Lists a parent's leave notes, each as a table section whose header is the note and whose single
 * button row shows while the note is open. Pages from the loader become frames in m_frameStatus,
 * and the table reads everything from there. Header taps open and close notes, while the buttons
 * delete a note, open it in the write form or lead to the contacts. m_saveLastOpenSection is an
 * index into the same list, so whatever removes a note has to adjust it too.
 */
#include "attendance/leave/GenearchAskForLeavrListController.h"

#include "attendance/leave/AskForLeaveBarDetailView.h"
#include "attendance/leave/GenearchAskForLeaveListCell.h"
#include "attendance/leave/LeaveLog.h"
#include "attendance/leave/LeaveWriteRequest.h"
#include "attendance/leave/WriteAskForLeaveBarController.h"
#include "platform/Storyboard.h"
#include "session/BaseUser.h"
#include "session/NotiTipsRequest.h"
#include "session/UniqueRows.h"
#include "ui/ListScreenKit.h"
#include "ui/RowDeletion.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/XZAlertView.h"
#include "write/WriteFlow.h"

#include <QPointer>

namespace
{
// A first page this short is the whole list.
constexpr int kFullFirstPage = 20;
// Height of the button row under an open note; the note itself takes its height from its frame.
constexpr int kButtonRowHeight = 44;
} // namespace

GenearchAskForLeavrListController::GenearchAskForLeavrListController(QWidget* parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("GenearchAskForLeavrListController"));
    // Both writing a new note and changing one go through this segue; prepareForSegue tells the
    // form which it is.
    addSegue(QStringLiteral("goAskForLeaveWrite"),
             {QStringLiteral("AskForLeaveBarSB"), QStringLiteral("WriteAskForLeaveBarController")});
}

TableView* GenearchAskForLeavrListController::tableView() const
{
    // Null until viewDidLoad has made the kit.
    return m_kit ? m_kit->tableView() : nullptr;
}

int GenearchAskForLeavrListController::indexPage() const
{
    return m_loader ? m_loader->indexPage() : 0;
}

void GenearchAskForLeavrListController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("请假条"));
    setRightItemTitle(QStringLiteral("发布假条"));
    // The kit has to exist before tableView() is used below and before the loader is made on top
    // of it.
    m_kit = new ListScreenKit(this, this, this);
    tableView()->setSectionFooterHeight(0);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(GenearchAskForLeaveListCell::identifier(),
                              [] { return new GenearchAskForLeaveListCell; });
    NotiTipsRequest::requestRemoveNotiTipsNumber(this, 13);
    m_loader = new LeavePageLoader(m_kit, -1, this);
    m_loader->setPageArrived(
        [this](LeavePageLoader::RefreshType type, const JDNetWorkRequest::LeaveList& notes) {
            pageArrived(type, notes);
        });
}

void GenearchAskForLeavrListController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The list is fetched again each time the screen appears, so coming back from the write form
    // also refreshes it. m_kit comes from viewDidLoad, which must have run by then.
    m_kit->beginRefreshing();
}

void GenearchAskForLeavrListController::pageArrived(LeavePageLoader::RefreshType type,
                                                    const JDNetWorkRequest::LeaveList& notes)
{
    bool hasMore = true;
    if (type == LeavePageLoader::FromTop) {
        m_frameStatus.clear();
        if (!notes.isEmpty()) {
            // 19 notes on the first page are the whole list; with 20 a further page may follow.
            // Later pages are judged differently: only an empty one ends the paging.
            hasMore = notes.size() >= kFullFirstPage;
            m_loader->setIndexPage(1);
        }
    } else if (notes.isEmpty()) {
        hasMore = false;
    } else {
        m_loader->setIndexPage(m_loader->indexPage() + 1);
    }
    const int width = tableView()->viewport()->width();
    // The measure is made once and shared by the frames of this page. A viewport 375 wide gives
    // the reason text 375 - 85 = 290.
    LeaveReasonMeasure measure(GenearchAskForLeaveListFrame::reasonFontPixels(), width - 85);
    auto listed =
        UniqueRows::idsOf(m_frameStatus, [](const auto& frame) { return frame.status()->id; });
    for (const GenearchAskForLeaveListModel& note : notes) {
        // Pages can overlap when notes are added between two loads, so a note whose id is already
        // listed is skipped.
        if (UniqueRows::isNew(listed, note.id)) {
            m_frameStatus.append(GenearchAskForLeaveListFrame(
                std::make_shared<GenearchAskForLeaveListModel>(note), width, measure));
        }
    }
    m_loader->finish(hasMore);
    tableView()->reloadData();
    // A refresh decides the empty view either way. A later page can only hide it, and one without
    // notes leaves it as it was.
    if (type == LeavePageLoader::FromTop) {
        m_kit->showEmpty(m_frameStatus.isEmpty());
    } else if (!notes.isEmpty()) {
        m_kit->showEmpty(false);
    }
}

void GenearchAskForLeavrListController::setChoose(int section, bool choose)
{
    m_frameStatus.at(section).status()->choose = choose;
}

// Keeps at most one note opened by tapping. With section 2 open, a tap on 5 closes 2, opens 5 and
// remembers 5; a second tap on 5 closes it, and 5 stays remembered. That is why the same section
// is toggled by its own flag and not simply closed.
void GenearchAskForLeavrListController::askForLeaveBarDetailViewDidViewRetuenSection(int section)
{
    if (section < 0 || section >= m_frameStatus.size()) {
        return;
    }
    const bool open = m_frameStatus.at(section).status()->isChoose();
    if (m_saveLastOpenSection == section) {
        setChoose(section, !open);
    } else {
        const int last = m_saveLastOpenSection;
        // The remembered index can lie past the end after a refresh brought a shorter list, and it
        // is -1 after the open note was removed.
        if (last >= 0 && last < m_frameStatus.size()) {
            setChoose(last, false);
        }
        setChoose(section, true);
        m_saveLastOpenSection = section;
    }
    tableView()->reloadData();
}

void GenearchAskForLeavrListController::deleteNote(
    const std::shared_ptr<GenearchAskForLeaveListModel>& note)
{
    // The deletion helper is made on first use and kept for later ones. It gets three callbacks:
    // one sends the request, one takes the note out of the list, one refreshes the list. It works
    // with string ids, so the numeric id is turned into text here and back in the callbacks.
    if (!m_deletion) {
        m_deletion = new RowDeletion(
            this, this,
            [this](const QString& id, WriteBlock done) {
                LeaveWriteRequest::deleteNote(this, id.toLongLong(), std::move(done));
            },
            [this](const QString& id) { removeNote(id.toLongLong()); },
            [this] { m_kit->beginRefreshing(); });
        m_deletion->flow().refuseDemo(QStringLiteral("体验账号不支持删除假条"));
    }
    m_deletion->remove(QString::number(note->id));
}

void GenearchAskForLeavrListController::removeNote(qint64 noteId)
{
    // The note is looked up by id because sections may have shifted while the request ran. A note
    // no longer listed changes nothing.
    int section = -1;
    for (int i = 0; i < m_frameStatus.size(); ++i) {
        if (m_frameStatus.at(i).status()->id == noteId) {
            section = i;
            break;
        }
    }
    if (section < 0) {
        return;
    }
    m_frameStatus.removeAt(section);
    // The remembered open note keeps pointing at the same note, not at its new neighbour.
    if (m_saveLastOpenSection == section) {
        m_saveLastOpenSection = -1;
    } else if (m_saveLastOpenSection > section) {
        // With section 4 open, removing section 2 makes it 3, while removing section 6 leaves it
        // at 4.
        --m_saveLastOpenSection;
    }
    // The reload also rebuilds the headers, which hold their section number from when they were
    // made.
    tableView()->reloadData();
}

void GenearchAskForLeavrListController::modifiNote(
    const std::shared_ptr<GenearchAskForLeaveListModel>& note)
{
    if (BaseUser::shareInstance().isFreeExperience()) {
        XZAlertView::shareInstance().showMessage(QStringLiteral("体验账号不支持修改假条"));
        return;
    }
    // The note and the type are stored before the segue starts, because prepareForSegue reads them
    // from these fields. Type 1 stands for changing a note, 0 for a new one.
    m_tempModelStatus = note;
    m_askForeLeaveType = 1;
    performSegue(QStringLiteral("goAskForLeaveWrite"));
}

void GenearchAskForLeavrListController::contactNote(
    const std::shared_ptr<GenearchAskForLeaveListModel>&)
{
    const QString storyboard = QStringLiteral("Main");
    const QString identifier = QStringLiteral("ParentsContactsViewController");
    // The scene is looked up first, so a tap without it only leaves a log line.
    if (!Storyboard::hasScene(storyboard, identifier)) {
        LPLOG(lcLeave) << "the parents' contacts are not built yet";
        return;
    }
    pushScene(storyboard, identifier);
}

void GenearchAskForLeavrListController::navBarButtonItemAction(QObject* sender)
{
    BaseViewController::navBarButtonItemAction(sender);
    // The base class has already handled the press; only the right item, which publishes a note,
    // has more to do here.
    if (sender != rightBtnItem()) {
        return;
    }
    m_askForeLeaveType = 0;
    if (BaseUser::shareInstance().isFreeExperience()) {
        XZAlertView::shareInstance().showMessage(QStringLiteral("体验账号不支持发布假条"));
        return;
    }
    performSegue(QStringLiteral("goAskForLeaveWrite"));
}

void GenearchAskForLeavrListController::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    // The cast gives null for any other destination, which is then left untouched.
    if (auto* form = qobject_cast<WriteAskForLeaveBarController*>(segue.destination)) {
        form->setModelStatus(m_tempModelStatus ? *m_tempModelStatus
                                               : GenearchAskForLeaveListModel());
        form->setAskForeLeaveType(m_askForeLeaveType);
    }
}

int GenearchAskForLeavrListController::numberOfSections(TableView*)
{
    return int(m_frameStatus.size());
}

int GenearchAskForLeavrListController::numberOfRows(TableView*, int section)
{
    // A closed note has no rows, so only its header is visible.
    return m_frameStatus.at(section).status()->isChoose() ? 1 : 0;
}

TableViewCell* GenearchAskForLeavrListController::cellForRow(TableView* tableView,
                                                             const IndexPath& indexPath)
{
    auto* cell = GenearchAskForLeaveListCell::askForLeaveListCellWithTableView(tableView);
    cell->setStatus(m_frameStatus.at(indexPath.section).status());
    // The cell keeps these callbacks and may outlive the screen, so they hold a guarded pointer
    // and do nothing once it is gone.
    QPointer<GenearchAskForLeavrListController> self(this);
    cell->returnDeleteStatus([self](const auto& note) {
        if (self) {
            self->deleteNote(note);
        }
    });
    cell->returnModifiStatus([self](const auto& note) {
        if (self) {
            self->modifiNote(note);
        }
    });
    cell->returnContactStatus([self](const auto& note) {
        if (self) {
            self->contactNote(note);
        }
    });
    return cell;
}

int GenearchAskForLeavrListController::heightForHeader(TableView*, int section)
{
    return m_frameStatus.at(section).viewHeight();
}

QWidget* GenearchAskForLeavrListController::viewForHeader(TableView*, int section)
{
    auto* header = new AskForLeaveBarDetailView;
    header->setStatusFrame(m_frameStatus.at(section));
    // The header reports this number back when tapped, so it is valid only until the list changes
    // and the table reloads.
    header->setSection(section);
    QPointer<GenearchAskForLeavrListController> self(this);
    header->setDidViewRetuenSection([self](int s) {
        if (self) {
            self->askForLeaveBarDetailViewDidViewRetuenSection(s);
        }
    });
    return header;
}

int GenearchAskForLeavrListController::heightForRow(TableView*, const IndexPath&)
{
    return kButtonRowHeight;
}

void GenearchAskForLeavrListController::didSelectRow(TableView* tableView,
                                                     const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
}
