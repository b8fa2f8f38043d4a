/*
 * Shows one collapsible section per terminal and fills each with that terminal's fences. A load
 * runs in two steps: the terminal list arrives first and sets the sections, then one request per
 * terminal brings its fences into m_slots under the IMEI. Requests overlap freely, so each load
 * carries a number that decides whether a late answer still counts. Rows, edits and deletes all
 * find their fence by going from section to IMEI to slot, while the collapsed flags go by section
 * position. viewDidLoad must run before the other view callbacks, as it creates the kit, the row
 * actions and the reload helper they use.
 */
#include "location/fence/FenceListScreen.h"

#include "location/fence/FenceRowActions.h"
#include "location/fence/FenceRowCell.h"
#include "location/fence/FenceTerminalHeaderView.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/Storyboard.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "ui/ListScreenKit.h"
#include "ui/ReloadAfterUnsettledWrites.h"

#include <QPointer>
#include <utility>

FenceListScreen::FenceListScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("CGMainFenceViewController"));
}

TableView* FenceListScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void FenceListScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    const auto identity = BaseUser::shareInstance().userIdentity();
    // 0 selects the teacher's requests and 1 the parent's. Without an identity the type is -1,
    // which loads nothing and shows no sections. The type is read once here, so it stays fixed for
    // the life of the screen.
    m_userType = identity ? identity->user_type().toInt() : -1;
    navigationItem()->setTitle(QStringLiteral("电子围栏"));
    m_kit = new ListScreenKit(this, this, this);
    TableView* table = m_kit->tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->registerCell(QStringLiteral("mainFenceCell"), [] { return new FenceRowCell; });
    m_kit->setLoadFirstPage([this] { requestData(m_kit->isQuietLoad()); });
    m_swipe.attach(table);
    m_swipe.closeWhenListMoves();
    // After a delete the list loads again, also over a load still on its way, which may have
    // been read before that delete landed.
    m_actions = new FenceRowActions(this, FenceRowActions::Rights::NotChecked,
                                    [this] { m_kit->reloadFirstPage(); });
    // The load on return from an editor left during its save may have been answered before the
    // save landed: the lists load again by the write flow's rule, and once more when the
    // terminals of that load are in; under the list's own header only.
    m_reloadAfterWrites =
        new ReloadAfterUnsettledWrites(this, [this] { m_kit->reloadFirstPageQuietly(); });
    // A teacher sees one class at a time; the grades lead to another.
    if (isTeacher()) {
        setRightItemTitle(QStringLiteral("切换班级"));
    }
}

void FenceListScreen::navBarButtonItemAction(QObject* sender)
{
    BaseScreen::navBarButtonItemAction(sender);
    if (sender == rightBtnItem() && isTeacher() && navigationController()) {
        if (ViewController* grades = Storyboard::instantiate(
                QStringLiteral("Main"), QStringLiteral("CGGradeViewController"))) {
            navigationController()->pushViewController(grades, true);
        }
    }
}

void FenceListScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    // A write that ended while the list was covered has it load quietly as it shows.
    if (!m_reloadAfterWrites->reloadsWhenShown()) {
        m_kit->beginRefreshing();
    }
}

bool FenceListScreen::isTeacher() const
{
    return m_userType == 0;
}

void FenceListScreen::requestData(bool quietly)
{
    // Numbers start at 1 and grow with each request. If load 4 starts while load 3 is still
    // waiting, the terminal list of load 3 is dropped when it arrives, because 3 no longer equals
    // m_load.
    const int load = ++m_load;
    auto arrived = [this, load, quietly](const Result<ChildTerminalsModel>& result) {
        terminalsArrived(result, load, quietly);
    };
    if (m_userType == 1) {
        TerminalSettingsRequests::parentGetChildImeiWithBlock(this, arrived, quietly);
    } else if (m_userType == 0) {
        const auto identity = BaseUser::shareInstance().userIdentity();
        TerminalSettingsRequests::teacherGetIMEIListWithSchoolID(
            this, identity ? identity->school_id() : QVariant(), m_classID, arrived, quietly);
    } else {
        // No request goes out for other user types, so no answer would come to end the loading
        // state.
        m_kit->endLoading(false);
    }
}

void FenceListScreen::terminalsArrived(const Result<ChildTerminalsModel>& result, int load,
                                       bool quietly)
{
    if (load != m_load) {
        return;
    }
    // When this returns true, the reply goes no further: terminals, collapsed flags and fences
    // stay as they were.
    if (m_reloadAfterWrites->answered(!result.failed())) {
        return;
    }
    // A result without a value, or a reply without the list for this user type, becomes an empty
    // terminal list and leads to the empty state below.
    const ChildTerminalsModel reply = result.value.value_or(ChildTerminalsModel());
    m_dataSource =
        (isTeacher() ? reply.strudentInfoByClassIDResultReturn : reply.allTerminalSelResult)
            .value_or(QList<TerminalRowModel>());
    // One flag per terminal; sections keep their state across loads.
    while (m_collapsed.size() < m_dataSource.size()) {
        // Flags follow the position, not the IMEI. With flags {false, true} and three terminals
        // the list becomes {false, true, true}, so a new section starts collapsed. With one
        // terminal it is cut to {false}.
        m_collapsed.append(true);
    }
    m_collapsed.resize(m_dataSource.size());
    // The open row is remembered by index path, which may name a different fence once the
    // terminals have changed, so it is forgotten before the table reloads.
    m_swipe.forgetOpenRow();
    showTable();
    if (m_dataSource.isEmpty()) {
        m_kit->endLoading(false);
        return;
    }
    // The index each answer comes back with names the terminal of this load's list.
    QStringList imeis;
    // The callbacks below hold their own copy of these IMEIs, so an index still finds the right
    // terminal after a newer load has replaced m_dataSource.
    for (const TerminalRowModel& terminal : std::as_const(m_dataSource)) {
        imeis.append(terminal.imei);
    }
    for (int i = 0; i < imeis.size(); ++i) {
        TerminalSettingsRequests::requestFenceConfigInfoWithImei(
            this, imeis.at(i), i,
            [this, imeis, load](const Result<FenceSettingResultModel>& fences, int index) {
                // For a teacher the first fence answer, failed or not, ends the loading state. The
                // load check keeps an answer of an older load from ending the loading of a newer
                // one. For a parent the loading ends further down, as soon as the requests are
                // sent.
                if (isTeacher() && m_kit->isLoading() && load == m_load) {
                    m_kit->endLoading(false);
                }
                // A failed load keeps what the terminal's section showed before; an answer
                // that lists no fences (no list, an empty or null context) leaves none.
                if (fences.failed() || !fences.value || index < 0 || index >= imeis.size()) {
                    return;
                }
                const QString imei = imeis.at(index);
                // The lookup creates a slot with load 0 for an IMEI not seen before, which passes
                // the check below since real loads start at 1. A slot filled by load 5 rejects an
                // answer of load 4, but accepts another of load 5.
                Slot& slot = m_slots[imei];
                // An older load's late answer never replaces a newer one.
                if (slot.load > load) {
                    return;
                }
                FenceSettingResultModel answer = *fences.value;
                // Storing an empty list keeps "answered, no fences" apart from "not answered yet",
                // which fencesOf reports as nullopt.
                if (!answer.mt_fence) {
                    answer.mt_fence = QList<FenceModel>();
                }
                slot = Slot{answer, load};
                m_swipe.forgetOpenRow();
                showTable();
            },
            quietly);
    }
    if (!isTeacher()) {
        m_kit->endLoading(false);
    }
}

void FenceListScreen::showTable()
{
    m_kit->tableView()->reloadData();
    m_kit->showEmpty(m_dataSource.isEmpty());
}

std::optional<QList<FenceModel>> FenceListScreen::fencesOf(const QString& imei) const
{
    const auto it = m_slots.constFind(imei);
    if (it == m_slots.cend()) {
        return std::nullopt;
    }
    return it->model.mt_fence;
}

bool FenceListScreen::isCollapsed(int section) const
{
    // A section out of range counts as collapsed, so numberOfRows gives 0 for it without looking
    // up a terminal.
    return section < 0 || section >= m_collapsed.size() || m_collapsed.at(section);
}

QString FenceListScreen::getSelectedImeiWithTag(int section) const
{
    return section >= 0 && section < m_dataSource.size() ? m_dataSource.at(section).imei
                                                         : QString();
}

// Gives a copy of the fence, or nullopt when the section has no loaded fences or the row is out of
// range. The edit and delete handlers rely on this to ignore a press whose path no longer matches
// a row.
std::optional<FenceModel> FenceListScreen::fenceAt(const IndexPath& path) const
{
    const auto fences = fencesOf(getSelectedImeiWithTag(path.section));
    if (!fences || path.row < 0 || path.row >= fences->size()) {
        return std::nullopt;
    }
    return fences->at(path.row);
}

void FenceListScreen::showOrHideSection(int section)
{
    if (section < 0 || section >= m_collapsed.size()) {
        return;
    }
    m_collapsed[section] = !m_collapsed.at(section);
    m_swipe.forgetOpenRow();
    m_kit->tableView()->reloadData();
}

void FenceListScreen::addFence(int section)
{
    const QString imei = getSelectedImeiWithTag(section);
    // An empty IMEI stands for a section out of range as well as for a terminal that has none.
    // Neither opens an editor.
    if (!imei.isEmpty()) {
        m_actions->add(imei);
    }
}

void FenceListScreen::openTerminalFences(int section)
{
    const QString imei = getSelectedImeiWithTag(section);
    if (imei.isEmpty() || !navigationController()) {
        return;
    }
    if (ViewController* fences = Storyboard::instantiate(
            QStringLiteral("LocationSetting"), QStringLiteral("FenceSettingViewController"))) {
        fences->setProperty("imei", imei);
        navigationController()->pushViewController(fences, true);
    }
}

void FenceListScreen::fenceCellEditBtnClicked(const IndexPath& path)
{
    m_swipe.closeOpenRow(true);
    if (const auto fence = fenceAt(path)) {
        m_actions->edit(getSelectedImeiWithTag(path.section), *fence);
    }
}

void FenceListScreen::fenceCellDeleteBtnClicked(const IndexPath& path)
{
    if (const auto fence = fenceAt(path)) {
        m_actions->remove(getSelectedImeiWithTag(path.section), *fence);
    }
}

int FenceListScreen::numberOfSections(TableView*)
{
    // Must agree with the user types requestData can load, as any other type has no terminals to
    // show.
    return m_userType == 0 || m_userType == 1 ? int(m_dataSource.size()) : 0;
}

int FenceListScreen::numberOfRows(TableView*, int section)
{
    if (isCollapsed(section)) {
        return 0;
    }
    const auto fences = fencesOf(getSelectedImeiWithTag(section));
    return fences ? int(fences->size()) : 0;
}

TableViewCell* FenceListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell =
        static_cast<FenceRowCell*>(tableView->dequeueReusableCell(QStringLiteral("mainFenceCell")));
    cell->setModel(fenceAt(indexPath).value_or(FenceModel()));
    cell->setRowActions(indexPath, FenceRowCell::kHeight, this,
                        [this](const IndexPath& path, bool edit) {
                            if (edit) {
                                fenceCellEditBtnClicked(path);
                            } else {
                                fenceCellDeleteBtnClicked(path);
                            }
                        });
    // Cells are reused, so the cell for the row swiped open has to be moved back to its open width
    // whenever it is supplied again.
    if (indexPath == m_swipe.openedIndexPath()) {
        cell->setOffset(cell->openWidth());
    }
    return cell;
}

int FenceListScreen::heightForRow(TableView*, const IndexPath&)
{
    return FenceRowCell::kHeight;
}

int FenceListScreen::heightForHeader(TableView*, int)
{
    return FenceTerminalHeaderView::kHeight;
}

QWidget* FenceListScreen::viewForHeader(TableView*, int section)
{
    FenceTerminalHeaderView* header = FenceTerminalHeaderView::fenceHeader();
    header->setObjectName(QStringLiteral("fenceHeader%1").arg(section));
    const TerminalRowModel terminal = m_dataSource.value(section);
    if (isTeacher()) {
        header->teachSetModel(terminal);
    } else {
        header->setModel(terminal);
    }
    QPointer<FenceListScreen> self(this);
    // The header's buttons carry the section number rather than the IMEI. The terminal is looked
    // up at the moment of the click, with the range checked there.
    connect(header->clickBtn(), &Button::clicked, this, [self, section] {
        if (self) {
            self->showOrHideSection(section);
        }
    });
    connect(header->addFenceBtn(), &Button::clicked, this, [self, section] {
        if (self) {
            self->addFence(section);
        }
    });
    connect(header->fenceListBtn(), &Button::clicked, this, [self, section] {
        if (self) {
            self->openTerminalFences(section);
        }
    });
    return header;
}
