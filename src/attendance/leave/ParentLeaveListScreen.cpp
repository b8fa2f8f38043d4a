#include "attendance/leave/ParentLeaveListScreen.h"

#include "attendance/leave/LeaveLog.h"
#include "attendance/leave/LeaveNoteHeaderView.h"
#include "attendance/leave/LeaveWriteRequests.h"
#include "attendance/leave/ParentLeaveActionsCell.h"
#include "attendance/leave/ParentLeaveFormScreen.h"
#include "platform/Storyboard.h"
#include "session/BaseUser.h"
#include "session/UniqueRows.h"
#include "session/UnreadClearRequests.h"
#include "ui/ListScreenKit.h"
#include "ui/RowDeletion.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"

#include <QPointer>

namespace
{
// A first page this short is the whole list.
constexpr int kFullFirstPage = 20;
constexpr int kButtonRowHeight = 44;
} // namespace

ParentLeaveListScreen::ParentLeaveListScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("GenearchAskForLeavrListController"));
    addSegue(QStringLiteral("goAskForLeaveWrite"),
             {QStringLiteral("AskForLeaveBarSB"), QStringLiteral("WriteAskForLeaveBarController")});
}

TableView* ParentLeaveListScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

int ParentLeaveListScreen::indexPage() const
{
    return m_loader ? m_loader->indexPage() : 0;
}

void ParentLeaveListScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(QStringLiteral("请假条"));
    setRightItemTitle(QStringLiteral("发布假条"));
    m_kit = new ListScreenKit(this, this, this);
    tableView()->setSectionFooterHeight(0);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(ParentLeaveActionsCell::identifier(),
                              [] { return new ParentLeaveActionsCell; });
    UnreadClearRequests::requestRemoveNotiTipsNumber(this, 13);
    m_loader = new LeavePageLoader(m_kit, -1, this);
    m_loader->setPageArrived(
        [this](LeavePageLoader::RefreshType type, const AttendanceRequests::LeaveList& notes) {
            pageArrived(type, notes);
        });
}

void ParentLeaveListScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    if (!m_loader->reloadsWhenShown()) {
        m_kit->beginRefreshing();
    }
}

void ParentLeaveListScreen::pageArrived(LeavePageLoader::RefreshType type,
                                        const AttendanceRequests::LeaveList& notes)
{
    bool hasMore = true;
    if (type == LeavePageLoader::FromTop) {
        m_frameStatus.clear();
        if (!notes.isEmpty()) {
            hasMore = notes.size() >= kFullFirstPage;
            m_loader->setIndexPage(1);
        }
    } else if (notes.isEmpty()) {
        hasMore = false;
    } else {
        m_loader->setIndexPage(m_loader->indexPage() + 1);
    }
    const int width = tableView()->viewport()->width();
    LeaveReasonMeasure measure(ParentLeaveRowFrame::reasonFontPixels(), width - 85);
    auto listed =
        UniqueRows::idsOf(m_frameStatus, [](const auto& frame) { return frame.status()->id; });
    for (const LeaveNoteModel& note : notes) {
        if (UniqueRows::isNew(listed, note.id)) {
            m_frameStatus.append(
                ParentLeaveRowFrame(std::make_shared<LeaveNoteModel>(note), width, measure));
        }
    }
    m_loader->finish(hasMore);
    tableView()->reloadData();
    if (type == LeavePageLoader::FromTop) {
        m_kit->showEmpty(m_frameStatus.isEmpty());
    } else if (!notes.isEmpty()) {
        m_kit->showEmpty(false);
    }
}

void ParentLeaveListScreen::setChoose(int section, bool choose)
{
    m_frameStatus.at(section).status()->choose = choose;
}

void ParentLeaveListScreen::askForLeaveBarDetailViewDidViewRetuenSection(int section)
{
    if (section < 0 || section >= m_frameStatus.size()) {
        return;
    }
    const bool open = m_frameStatus.at(section).status()->isChoose();
    if (m_saveLastOpenSection == section) {
        setChoose(section, !open);
    } else {
        const int last = m_saveLastOpenSection;
        if (last >= 0 && last < m_frameStatus.size()) {
            setChoose(last, false);
        }
        setChoose(section, true);
        m_saveLastOpenSection = section;
    }
    tableView()->reloadData();
}

void ParentLeaveListScreen::deleteNote(const std::shared_ptr<LeaveNoteModel>& note)
{
    if (!m_deletion) {
        m_deletion = new RowDeletion(
            this, this, QStringLiteral("leave"),
            [this](const QString& id, WriteBlock done) {
                LeaveWriteRequests::deleteNote(this, id.toLongLong(), std::move(done));
            },
            [this](const QString& id) { removeNote(id.toLongLong()); },
            // Back leaves during a delete: the delete still ends once, and the list shown then
            // loads again.
            WriteFlowBinding::Back::Leaves);
        m_deletion->flow().refuseDemo(QStringLiteral("体验账号不支持删除假条"));
    }
    m_deletion->remove(QString::number(note->id));
}

void ParentLeaveListScreen::removeNote(qint64 noteId)
{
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
        --m_saveLastOpenSection;
    }
    // An open note folds: the notes have moved, and its buttons may have come to lie where the
    // user was about to tap something else. A tap on it unfolds it again.
    if (m_saveLastOpenSection >= 0 && m_saveLastOpenSection < m_frameStatus.size()) {
        setChoose(m_saveLastOpenSection, false);
    }
    tableView()->reloadData();
}

void ParentLeaveListScreen::modifiNote(const std::shared_ptr<LeaveNoteModel>& note)
{
    if (BaseUser::shareInstance().isFreeExperience()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("体验账号不支持修改假条"));
        return;
    }
    m_tempModelStatus = note;
    m_askForeLeaveType = 1;
    performSegue(QStringLiteral("goAskForLeaveWrite"));
}

void ParentLeaveListScreen::contactNote(const std::shared_ptr<LeaveNoteModel>&)
{
    const QString storyboard = QStringLiteral("Main");
    const QString identifier = QStringLiteral("ParentsContactsViewController");
    if (!Storyboard::hasScene(storyboard, identifier)) {
        LPLOG(lcLeave) << "the parents' contacts are not built yet";
        return;
    }
    pushScene(storyboard, identifier);
}

void ParentLeaveListScreen::navBarButtonItemAction(QObject* sender)
{
    BaseScreen::navBarButtonItemAction(sender);
    if (sender != rightBtnItem()) {
        return;
    }
    m_askForeLeaveType = 0;
    if (BaseUser::shareInstance().isFreeExperience()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("体验账号不支持发布假条"));
        return;
    }
    performSegue(QStringLiteral("goAskForLeaveWrite"));
}

void ParentLeaveListScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    if (auto* form = qobject_cast<ParentLeaveFormScreen*>(segue.destination)) {
        form->setModelStatus(m_tempModelStatus ? *m_tempModelStatus : LeaveNoteModel());
        form->setAskForeLeaveType(m_askForeLeaveType);
    }
}

int ParentLeaveListScreen::numberOfSections(TableView*)
{
    return int(m_frameStatus.size());
}

int ParentLeaveListScreen::numberOfRows(TableView*, int section)
{
    return m_frameStatus.at(section).status()->isChoose() ? 1 : 0;
}

TableViewCell* ParentLeaveListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = ParentLeaveActionsCell::askForLeaveListCellWithTableView(tableView);
    cell->setStatus(m_frameStatus.at(indexPath.section).status());
    QPointer<ParentLeaveListScreen> self(this);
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

int ParentLeaveListScreen::heightForHeader(TableView*, int section)
{
    return m_frameStatus.at(section).viewHeight();
}

QWidget* ParentLeaveListScreen::viewForHeader(TableView*, int section)
{
    auto* header = new LeaveNoteHeaderView;
    header->setStatusFrame(m_frameStatus.at(section));
    header->setSection(section);
    QPointer<ParentLeaveListScreen> self(this);
    header->setDidViewRetuenSection([self](int s) {
        if (self) {
            self->askForLeaveBarDetailViewDidViewRetuenSection(s);
        }
    });
    return header;
}

int ParentLeaveListScreen::heightForRow(TableView*, const IndexPath&)
{
    return kButtonRowHeight;
}

void ParentLeaveListScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
}
