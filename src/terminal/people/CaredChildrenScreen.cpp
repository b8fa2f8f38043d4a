/*
 * Shows the cared-for children and lets a tap open a child's profile, bind a terminal to the child
 * or hand the child to a callback, depending on m_type. Each load goes through
 * networkWithAttentionList, which fills m_dataSource and ends in hideUnDataView, where either the
 * table or the empty note is chosen. Work that finishes later, such as a deletion, remembers the
 * child's uid_child and looks the row up again, because a load in between may have moved it. Adds,
 * binds and deletes whose outcome stays unknown lead to another quiet load.
 */
#include "terminal/people/CaredChildrenScreen.h"

#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/RefreshControl.h"
#include "platform/StoryboardSegue.h"
#include "terminal/TerminalNavigation.h"
#include "terminal/TerminalPictures.h"
#include "terminal/TerminalWriteFlow.h"
#include "terminal/list/MyTerminalsScreen.h"
#include "terminal/net/TerminalConstants.h"
#include "terminal/net/TerminalRequests.h"
#include "terminal/people/CaredChildCell.h"
#include "terminal/people/ChildProfileScreen.h"
#include "ui/ListScreenKit.h"
#include "ui/ReloadAfterUnsettledWrites.h"
#include "ui/RowActionButton.h"
#include "ui/RowDeletion.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace
{
const QString kCell = QStringLiteral("CGSetting_MyAttentionPeople_Cell");
} // namespace

CaredChildrenScreen::CaredChildrenScreen(QWidget* parent) : FormScreen(parent)
{
    // performSegue looks these names up by text, so the calls further down must spell them the
    // same way.
    addSegue(QStringLiteral("goAddAttention"),
             Segue{QStringLiteral("Setting"), QStringLiteral("CGSetting_addAttentionPeopleVC")});
    addSegue(QStringLiteral("goStudentMaterial"),
             Segue{QStringLiteral("Setting"), QStringLiteral("StudentMaterialVC")});
}

TableView* CaredChildrenScreen::tableView() const
{
    // Null until viewDidLoad has created the kit.
    return m_kit ? m_kit->tableView() : nullptr;
}

void CaredChildrenScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    m_dataSource.clear();
    // m_className is read once here, so it has to be set before the view loads to appear as the
    // title.
    setTitle(m_className.isEmpty() ? QStringLiteral("我关爱的人") : m_className);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* host = new QWidget(this);
    layout->addWidget(host);
    m_kit = new ListScreenKit(host, this, this);
    TableView* table = m_kit->tableView();
    table->registerCell(kCell, [] { return new CaredChildCell(kCell); });
    table->setSectionHeaderHeight(15);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_swipe.attach(table);
    m_swipe.closeWhenListMoves();
    m_kit->setLoadFirstPage([this] { networkWithAttentionList(); });
    // Table and empty note both start hidden, so that neither claims anything about the list
    // before the first answer; hideUnDataView then shows one of them.
    m_kit->tableView()->hide();

    m_unAttentionView = new QWidget(this);
    m_unAttentionView->setObjectName(QStringLiteral("unAttentionView"));
    auto* empty = new QVBoxLayout(m_unAttentionView);
    empty->addStretch();
    auto* note = new QLabel(QStringLiteral("还没有关爱的人"), m_unAttentionView);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: rgb(150,150,150); font-size: 16px;"));
    empty->addWidget(note);
    m_addButton = new Button(m_unAttentionView);
    m_addButton->setObjectName(QStringLiteral("addAttentionPeopleButton"));
    m_addButton->setTitle(QStringLiteral("添加关爱的人"));
    m_addButton->setFixedSize(200, 40);
    TerminalPictures::fill(m_addButton, TerminalConstants::accent());
    connect(m_addButton, &Button::clicked, this,
            [this] { performSegue(QStringLiteral("goAddAttention")); });
    empty->addWidget(m_addButton, 0, Qt::AlignHCenter);
    empty->addStretch();
    layout->addWidget(m_unAttentionView);
    m_unAttentionView->hide();
    m_addButton->hide();

    m_bindFlow = TerminalWriteFlow::make(this);
    // After any still open write to the terminal (its deletion from the list, say).
    m_bindFlow->writesTo(
        [this] { return WriteSubject::of(QStringLiteral("terminal"), m_model.imei); });
    // m_model and m_bindChild are read when the write runs, so selectChild must store the child
    // before it submits.
    m_bindFlow->write([this](const UploadedPictures&, WriteBlock done) {
        TerminalRequests::bindTerminalToChild(this, m_model, m_bindChild, std::move(done));
    });
    m_bindFlow->onDone([this](const WriteResult&) { dismissViewController(); });
    // After a lost answer the terminals are asked first whether the binding was made, rather
    // than sending it again into a refusal.
    m_bindFlow->createsRecord([this](std::function<void(WriteFlow::Found)> answer) {
        TerminalRequests::findBinding(this, m_classID, m_model.imei, m_bindChild.uid_child,
                                      std::move(answer));
    });
    WriteFlowBinding::bind(m_bindFlow, this);

    // The row goes once the service has deleted the child; an answer that leaves it unknown
    // asks the list again, by the write flow's rule below. Back leaves during a delete: the
    // delete still ends once, and the list shown then loads again.
    m_deletion = new RowDeletion(
        this, this, QStringLiteral("caredchild"),
        [this](const QString& uidChild, WriteBlock done) {
            TerminalRequests::deleteCaredChild(this, uidChild, std::move(done));
        },
        [this](const QString& uidChild) { removeChild(uidChild); }, WriteFlowBinding::Back::Leaves);
    m_deletion->flow().checkNotice(WriteFlow::Notice::DismissItself);
    m_deletion->flow().resultNotice(WriteFlow::Notice::DismissItself);
    // A child added, bound or deleted with an unknown outcome may land after a load: the list
    // loads again by the write flow's rule, under its own header only.
    m_reloadAfterWrites =
        new ReloadAfterUnsettledWrites(this, [this] { m_kit->reloadFirstPageQuietly(); });

    // The load comes last because its answer uses m_reloadAfterWrites and the table set up above.
    m_kit->beginRefreshing();
}

void CaredChildrenScreen::reloadData()
{
    // Callers may ask for a reload before the view has loaded; that does nothing, since
    // viewDidLoad starts its own load.
    if (m_kit) {
        m_kit->beginRefreshing();
    }
}

void CaredChildrenScreen::networkWithAttentionList()
{
    // Only the latest load fills the list: one asked again in place of another replaces it.
    const RequestSerial::Ticket ticket = m_listSerial.next();
    TerminalRequests::caredChildren(
        this, m_classID,
        [this, ticket](const Result<QList<CaredChildModel>>& result) {
            // An outdated answer is dropped before answered() sees it, so it cannot count as the
            // outcome of the current load. If answered() returns true, this answer is not used to
            // fill the list either.
            if (!m_listSerial.isCurrent(ticket) ||
                m_reloadAfterWrites->answered(!result.failed() && result.value)) {
                return;
            }
            m_kit->endLoading(false);
            if (RefreshControl* footer = m_kit->tableView()->refreshFooter()) {
                footer->hide();
            }
            // A load without a value keeps the rows already shown. With a value the open row is
            // forgotten first, because its index may now belong to another child.
            if (result.value) {
                m_dataSource = *result.value;
                m_swipe.forgetOpenRow();
                m_kit->tableView()->reloadData();
            }
            hideUnDataView();
        },
        m_kit->isQuietLoad());
}

void CaredChildrenScreen::hideUnDataView()
{
    const bool hasEntries = !m_dataSource.isEmpty();
    m_unAttentionView->setVisible(!hasEntries);
    m_kit->tableView()->setVisible(hasEntries);
    // The large add button belongs to the empty list of a parent's own children only; with a class
    // set, just the note appears.
    m_addButton->setVisible(m_classID.isEmpty() && !hasEntries);
    // The right-hand item appears only with rows on screen, outside the demo, and not for a
    // teacher looking at a class. With an empty list the button in the note takes over its job.
    const bool classOfTeacher = TerminalRequests::currentIsTeacher() && !m_classID.isEmpty();
    if (hasEntries && !classOfTeacher && !TerminalNavigation::isDemo()) {
        setRightItemTitle(QStringLiteral("添加"));
    } else {
        setUseRightItem(false);
    }
}

int CaredChildrenScreen::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* CaredChildrenScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    // The cast relies on kCell being registered with a factory that makes CaredChildCell. Cells
    // are reused, so text, mark and actions are set on each pass, or a row would keep what its
    // previous child left behind.
    auto* cell = static_cast<CaredChildCell*>(tableView->dequeueReusableCell(kCell));
    const int row = indexPath.row;
    cell->name()->setText(m_dataSource.value(row).real_name);
    cell->setMarkShown(m_type != Browsing);
    // The test for an empty m_markedChild keeps a child without an id from appearing chosen when
    // nothing is marked.
    cell->mark()->setSelected(!m_markedChild.isEmpty() &&
                              m_dataSource.value(row).uid_child == m_markedChild);
    QList<RowActionButton*> actions;
    if (canDelete(row)) {
        // The action captures the id, not the row. If the child has left the list by the time the
        // button is pressed, rowOf gives -1 and deleteMyAttentionPeople stops there.
        const QString uidChild = m_dataSource.at(row).uid_child;
        QPointer<CaredChildrenScreen> self(this);
        actions << SwipeActionCell::makeAction(
            0, row, CaredChildCell::kHeight - 1, this, [self, uidChild](RowActionButton*) {
                if (self) {
                    self->deleteMyAttentionPeople(self->rowOf(uidChild));
                }
            });
    }
    // Set even when the list is empty, which clears the delete button from a reused cell whose new
    // child may not be deleted.
    cell->setActions(actions);
    // A reload while a row is open would otherwise draw it closed although m_swipe still counts it
    // as open.
    if (row == m_swipe.openedRow()) {
        cell->setOffset(cell->openWidth());
    }
    return cell;
}

int CaredChildrenScreen::heightForRow(TableView*, const IndexPath&)
{
    return CaredChildCell::kHeight;
}

void CaredChildrenScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    // While a row shows its delete button a tap only puts it back: it binds, chooses or opens
    // nothing.
    if (m_swipe.openedRow() >= 0) {
        m_swipe.closeOpenRow(true);
        return;
    }
    selectChild(indexPath.row);
}

// Returns the first match, or -1 when the child is no longer listed; callers rely on -1 to drop
// late requests.
int CaredChildrenScreen::rowOf(const QString& uidChild) const
{
    for (int i = 0; i < m_dataSource.size(); ++i) {
        if (m_dataSource.at(i).uid_child == uidChild) {
            return i;
        }
    }
    return -1;
}

void CaredChildrenScreen::selectChild(int row)
{
    if (row < 0 || row >= m_dataSource.size()) {
        return;
    }
    // A copy, because the list may be replaced or the screen dismissed while the child is still
    // needed.
    const CaredChildModel child = m_dataSource.at(row);
    if (m_type == Binding) {
        m_markedChild = child.uid_child;
        m_kit->tableView()->reloadData();
        // Stored before submit(), since the write and the lookup after a lost answer both take the
        // child from this member.
        m_bindChild = child;
        m_bindFlow->submit();
        return;
    }
    // Selection without a callback falls through to the profile, as browsing does.
    if (m_type == Selection && m_block) {
        m_markedChild = child.uid_child;
        m_kit->tableView()->reloadData();
        // The callback is copied out and the screen dismissed before the call, so the receiver
        // runs with this screen already closing. After dismiss() only the two local copies are
        // used, no member.
        const SelectionBlock block = m_block;
        dismiss();
        block(child);
        return;
    }
    // prepareForSegue reads this during performSegue, so it must be set first.
    m_profileChild = child;
    performSegue(QStringLiteral("goStudentMaterial"));
}

void CaredChildrenScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    FormScreen::prepareForSegue(segue, sender);
    // The add screen also passes through here; the cast leaves it untouched and prepares only the
    // profile.
    if (auto* profile = qobject_cast<ChildProfileScreen*>(segue.destination)) {
        profile->setStudentModel(m_profileChild);
        QPointer<CaredChildrenScreen> self(this);
        profile->setDelegate([self] {
            if (self) {
                self->reloadData();
            }
        });
    }
}

// Only a parent outside the demo may delete, and only a child whose school_id has fewer than three
// characters: an empty one or "12" passes, "123" does not. The range test also turns away the -1
// from rowOf.
bool CaredChildrenScreen::canDelete(int row) const
{
    return row >= 0 && row < m_dataSource.size() && !TerminalNavigation::isDemo() &&
           TerminalRequests::currentIsParent() && m_dataSource.at(row).school_id.size() < 3;
}

// Checks canDelete again, because the list may have changed since the button was drawn. The id is
// taken before the question is asked, so a load while the alert is open cannot redirect the
// deletion to another child.
void CaredChildrenScreen::deleteMyAttentionPeople(int row)
{
    if (!canDelete(row)) {
        return;
    }
    const QString uidChild = m_dataSource.at(row).uid_child;
    QPointer<CaredChildrenScreen> self(this);
    AlertPresenter::shareInstance().showTitle(QStringLiteral("提示"), QStringLiteral("确认删除 ？"),
                                              QStringLiteral("取消"), QStringLiteral("删除"), false,
                                              [self, uidChild](AlertView*, int index) {
                                                  if (!self) {
                                                      return;
                                                  }
                                                  // Index 1 is the second button, 删除. Any other answer
                                                  // slides the open row shut and leaves the child in
                                                  // place.
                                                  if (index == 1) {
                                                      self->m_deletion->remove(uidChild);
                                                  } else {
                                                      self->m_swipe.closeOpenRow(true);
                                                  }
                                              });
}

int CaredChildrenScreen::markedRow() const
{
    return m_markedChild.isEmpty() ? -1 : rowOf(m_markedChild);
}

// Runs after a confirmed deletion. The child may already be missing if a load came first, and then
// nothing is left to do.
void CaredChildrenScreen::removeChild(const QString& uidChild)
{
    const int row = rowOf(uidChild);
    if (row < 0) {
        return;
    }
    m_dataSource.removeAt(row);
    // The mark goes with its child; otherwise m_markedChild would name someone who is no longer in
    // the list.
    if (m_markedChild == uidChild) {
        m_markedChild.clear();
    }
    // Indexes shift after a removal: with row 2 open and removed, the former row 3 would be drawn
    // open in its place.
    m_swipe.forgetOpenRow();
    m_kit->tableView()->reloadData();
    // Removing the last row switches from the table to the empty note and takes the right-hand
    // item away.
    hideUnDataView();
}

void CaredChildrenScreen::navBarButtonItemAction(QObject* sender)
{
    FormScreen::navBarButtonItemAction(sender);
    if (sender == rightBtnItem() && !m_dataSource.isEmpty()) {
        performSegue(QStringLiteral("goAddAttention"));
    }
}

void CaredChildrenScreen::dismissViewController()
{
    // Read once, so that the message and the later navigation go by the same role even if it
    // changes while the alert is up.
    const bool teacher = TerminalRequests::currentIsTeacher();
    QPointer<CaredChildrenScreen> self(this);
    AlertPresenter::shareInstance().showMessageAutoDismiss(
        teacher ? QStringLiteral("绑定成功,请切换家长身份查看！") : QStringLiteral("绑定成功"),
        [self, teacher](AlertView*, int) {
            NavigationController* nav = self ? self->navigationController() : nullptr;
            if (!nav) {
                return;
            }
            // The lowest screen of each kind wins, in this order of preference.
            const QList<ViewController*> stack = nav->viewControllers();
            // Searches from the bottom of the stack and returns the first exact class name, so a
            // subclass would not match. The names are plain text, and renaming one of these
            // classes means changing it here too.
            auto lowest = [&stack](const char* className) -> ViewController* {
                for (ViewController* vc : stack) {
                    if (qstrcmp(vc->metaObject()->className(), className) == 0) {
                        return vc;
                    }
                }
                return nullptr;
            };
            if (auto* list = qobject_cast<MyTerminalsScreen*>(lowest("MyTerminalsScreen"))) {
                list->reloadData();
                nav->popToViewController(list, true);
            } else if (ViewController* me = lowest("MeScreen")) {
                // The property is set before the pop, so the screen already has it when it comes
                // back to the top. A teacher gets the pop without it.
                if (!teacher) {
                    me->setProperty("isPushNext", true);
                }
                nav->popToViewController(me, teacher);
            } else if (ViewController* home = lowest("HomeScreen")) {
                nav->popToViewController(home, true);
            }
        });
}
