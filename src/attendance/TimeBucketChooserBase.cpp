/*
 * Offers the time buckets as a single-choice list in which the first row selects everything. Rows
 * come from the shared selections, or from a request when the daily list is missing, and takeRows
 * is the one entry point for both. Taps change the flags and m_lastRow together. Leaving by the
 * right button answers through the block, while leaving by back returns the saved copy to the
 * shared holder.
 */
#include "attendance/TimeBucketChooserBase.h"

#include "attendance/CheckRowCell.h"
#include "attendance/SelectionCopies.h"
#include "platform/NavigationController.h"
#include "session/TeacherSelectionRequests.h"
#include "ui/ListScreenKit.h"

TimeBucketChooserBase::TimeBucketChooserBase(qint64 type, QWidget* parent)
    : BaseScreen(parent), m_type(type)
{
}

bool TimeBucketChooserBase::isEmptyPictureShown() const
{
    // Before viewDidLoad there is no kit, and the answer is false.
    return m_kit && m_kit->isEmptyShown();
}

void TimeBucketChooserBase::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(isDaily() ? QStringLiteral("日常考勤") : QStringLiteral("宿舍考勤"));
    setRightItemTitle(QStringLiteral("完成"));
    // Must exist before takeRows runs, which uses both the table and the kit and may be called
    // directly from this method.
    m_kit = new ListScreenKit(this, this, this);
    m_tableView = m_kit->tableView();
    m_tableView->setRowHeight(44);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);

    const auto& info = TeacherSharedSelections::shareInstance();
    const auto shared = isDaily() ? info.TPermissionTimeIV() : info.TPermissionDorTimeIV();
    // A missing dormitory list is shown as an empty one and never requested; only the daily
    // chooser goes on to the network.
    if (shared || !isDaily()) {
        takeRows(shared.value_or(TeacherSharedSelections::TimeList()));
        return;
    }
    QPointer<TimeBucketChooserBase> self(this);
    TeacherSelectionRequests::netWorkRequestTimeBucket(
        0,
        [self](const TeacherSharedSelections::TimeList& rows) {
            if (self) {
                self->takeRows(rows);
            }
        },
        {});
}

// Takes the copy for back before the rows can be tapped, then finds the current choice. The first
// flagged row wins: with every flag set by the "all" row, the scan stops at 0, which is that row.
void TimeBucketChooserBase::takeRows(const TeacherSharedSelections::TimeList& rows)
{
    m_trueArrays = rows;
    m_comeIvSaveLastOriginals = SelectionCopies::buckets(rows);
    m_rowsTaken = true;
    // The current choice is known from the flags as soon as the rows are, whether or not its
    // row is ever drawn.
    m_lastRow = kNoRow;
    for (int row = 0; row < m_trueArrays.size(); ++row) {
        if (m_trueArrays.at(row)->isChoose()) {
            m_lastRow = row;
            break;
        }
    }
    m_tableView->reloadData();
    m_kit->showEmpty(m_trueArrays.isEmpty());
}

// The daily chooser without rows answers nullopt, which differs from an empty list meaning nothing
// is chosen. With four buckets, a flag on row 2 alone answers that one bucket, while a flag on row
// 0 answers all four, the first row included.
std::optional<TeacherSharedSelections::TimeList> TimeBucketChooserBase::saveChooseTime() const
{
    if (isDaily() && m_trueArrays.isEmpty()) {
        return std::nullopt;
    }
    TeacherSharedSelections::TimeList answer;
    for (int row = 0; row < m_trueArrays.size(); ++row) {
        if (!m_trueArrays.at(row)->isChoose()) {
            continue;
        }
        if (row == 0) {
            answer = m_trueArrays;
        } else {
            answer.append(m_trueArrays.at(row));
        }
        break;
    }
    return answer;
}

void TimeBucketChooserBase::navBarButtonItemAction(QObject* sender)
{
    if (sender == backBtnItem()) {
        // A chooser whose rows never came puts nothing back: the holder keeps what it has.
        if (m_rowsTaken) {
            auto& info = TeacherSharedSelections::shareInstance();
            if (isDaily()) {
                info.setTPermissionTimeIV(m_comeIvSaveLastOriginals);
            } else {
                info.setTPermissionDorTimeIV(m_comeIvSaveLastOriginals);
            }
        }
    } else if (sender == rightBtnItem()) {
        if (m_block) {
            m_block(saveChooseTime());
        }
    } else {
        return;
    }
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

int TimeBucketChooserBase::numberOfRows(TableView*, int)
{
    return int(m_trueArrays.size());
}

TableViewCell* TimeBucketChooserBase::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = CheckRowCell::detailCellWithTableView(tableView);
    const auto& bucket = m_trueArrays.at(indexPath.row);
    cell->setDetailTime(bucket->name());
    cell->checkBtn()->setSelected(bucket->isChoose());
    cell->setMargin(0);
    return cell;
}

// Tapping the chosen row again clears the choice. From row 2 chosen, a tap on 2 leaves no flags
// and kNoRow; a tap on 0 flags every row; a tap on 3 after that leaves only row 3 flagged.
void TimeBucketChooserBase::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    for (const auto& bucket : m_trueArrays) {
        bucket->setChoose(false);
    }
    const int row = indexPath.row;
    // The flags were just cleared, so only m_lastRow can still tell whether this row was the
    // chosen one.
    if (row == m_lastRow) {
        m_lastRow = kNoRow;
    } else if (row < m_trueArrays.size()) {
        m_trueArrays.at(row)->setChoose(true);
        if (row == 0) {
            for (const auto& bucket : m_trueArrays) {
                bucket->setChoose(true);
            }
        }
        m_lastRow = row;
    }
    tableView->reloadData();
}
