#include "terminal/list/MyTerminalsScreen.h"

#include "platform/ActionSheet.h"
#include "platform/PhoneDialer.h"
#include "platform/RefreshControl.h"
#include "platform/StoryboardSegue.h"
#include "terminal/TerminalNavigation.h"
#include "terminal/TerminalWriteFlow.h"
#include "terminal/binding/CameraCheck.h"
#include "terminal/list/TerminalActionCell.h"
#include "terminal/list/TerminalSectionHeaderView.h"
#include "terminal/net/TerminalRequests.h"
#include "terminal/people/CaredChildrenScreen.h"
#include "ui/ListScreenKit.h"
#include "ui/ReloadAfterUnsettledWrites.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

MyTerminalsScreen::MyTerminalsScreen(QWidget* parent) : FormScreen(parent)
{
    addSegue(QStringLiteral("TerminalToBinding"),
             Segue{QStringLiteral("Setting"), QStringLiteral("CGSetting_MyAttentionPeopleVC")});
}

TableView* MyTerminalsScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void MyTerminalsScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    m_dataSource.clear();
    m_signSection = -1;
    setTitle(m_className.isEmpty() ? QStringLiteral("我的终端") : m_className);
    if (TerminalRequests::currentIsParent() && !TerminalNavigation::isDemo()) {
        setRightItemTitle(QStringLiteral("添加终端"));
    }

    auto* host = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host);
    m_kit = new ListScreenKit(host, this, this);
    TableView* table = m_kit->tableView();
    auto* blank = new QWidget;
    blank->setFixedHeight(20);
    table->setTableHeaderView(blank);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    for (const QString& id : {TerminalActionCell::kTeacher, TerminalActionCell::kUnbound,
                              TerminalActionCell::kCardOrWatch, TerminalActionCell::kShoes}) {
        table->registerCell(id, [id] { return new TerminalActionCell(id); });
    }
    m_kit->setLoadFirstPage([this] { networkWithTerminalList(); });

    // The binding and deletion of one terminal go in the order pressed, from this list or any
    // other screen that writes them. An unbinding is offered only for a binding the list shows
    // made, so no write of the terminal can be open that it would be taken ahead of. It is one
    // press wherever it comes from: pressed again while the same unbinding is open (from the
    // list opened anew, say), it sends nothing more and tells how that one ended.
    m_unbindFlow = TerminalWriteFlow::make(this);
    m_unbindFlow->writesTo([this] { return unbindSubject(m_unbindImei); });
    m_unbindFlow->removes();
    m_unbindFlow->write([this](const UploadedPictures&, WriteBlock done) {
        // Its answer is judged also once the list has been left, so that the same unbinding
        // pressed from the list opened anew can tell it.
        TerminalRequests::unbindTerminal(QCoreApplication::instance(), m_unbindImei,
                                         std::move(done));
    });
    m_unbindFlow->onDone([this](const WriteResult&) { reloadAfterWrite(); });
    WriteFlowBinding::bind(m_unbindFlow, this, {}, {}, WriteFlowBinding::Back::Free);

    m_deleteFlow = TerminalWriteFlow::make(this);
    m_deleteFlow->writesTo([this] { return terminalSubject(m_deleteImei); });
    // Pressed again while its deletion is open, it waits for that deletion's outcome.
    m_deleteFlow->removes();
    m_deleteFlow->write([this](const UploadedPictures&, WriteBlock done) {
        // The answer names its terminal: a late one removes the terminal it was sent for.
        const QString imei = m_deleteImei;
        TerminalRequests::deleteTerminal(
            this, imei,
            [imei, done = std::move(done)](WriteResult result) {
                result.value = imei;
                done(result);
            },
            QStringLiteral("删除失败"));
    });
    m_deleteFlow->onDone(
        [this](const WriteResult& result) { removeDeleted(result.value.toString()); });
    // A refusal is a failed delete; an answer that did not come the flow tells as unknown, and
    // its late answer settles the list.
    m_deleteFlow->onRefused([](const WriteResult& result) {
        if (result.message.isEmpty()) {
            AlertPresenter::shareInstance().showMessage(QStringLiteral("删除失败"));
        }
    });
    WriteFlowBinding::bindLeaving(m_deleteFlow, this);

    m_bindFlow = TerminalWriteFlow::make(this);
    m_bindFlow->writesTo([this] { return terminalSubject(m_bindImei); });
    m_bindFlow->write([this](const UploadedPictures&, WriteBlock done) {
        TerminalRequests::bindListedTerminal(this, m_bindImei, m_bindChild, std::move(done));
    });
    m_bindFlow->onDone([this](const WriteResult&) { reloadAfterWrite(); });
    // After a lost answer the terminals are asked first whether the binding was made, rather
    // than sending it again into a refusal.
    m_bindFlow->createsRecord(
        [this](std::function<void(WriteFlow::Found)> answer) {
            TerminalRequests::findBinding(this, m_classID, m_bindImei, m_bindChild,
                                          std::move(answer));
        },
        QStringLiteral("绑定成功"));
    // Leaving the list loses nothing of its own actions, but a binding chosen anew after a
    // lost answer waits to ask the terminals whether the first was made, and that needs the
    // list: leaving would drop it, so back asks first.
    WriteFlowBinding::bind(m_bindFlow, this, {}, {}, WriteFlowBinding::Back::FreeUnlessDropped);
    // A write of unknown outcome (a missing reply is told "绑定失败" by the builder; a context
    // that is no code, nothing) may land later: the list loads again by the write flow's rule,
    // under its own header only.
    m_reloadAfterWrites =
        new ReloadAfterUnsettledWrites(this, [this] { m_kit->reloadFirstPageQuietly(); });

    showTable();
    m_kit->beginRefreshing();
}

void MyTerminalsScreen::reloadData()
{
    if (m_kit) {
        m_kit->beginRefreshing();
    }
}

void MyTerminalsScreen::showTable()
{
    m_kit->tableView()->reloadData();
    // Closed sections have no rows, so the picture follows the entries, not the rows.
    m_kit->showEmpty(m_dataSource.isEmpty());
    if (RefreshControl* footer = m_kit->tableView()->refreshFooter()) {
        footer->hide();
    }
}

void MyTerminalsScreen::networkWithTerminalList()
{
    // The table shows the collapsed state at once, so a failed load leaves no open row that
    // names a section the list no longer has.
    m_signSection = -1;
    showTable();
    const int generation = ++m_listGeneration;
    TerminalRequests::terminalList(
        this, m_classID,
        [this, generation](const Result<QList<MyTerminalModel>>& result) {
            if (generation != m_listGeneration) {
                return;
            }
            // A list read before a write of unknown outcome landed: a newer load replaces it.
            if (m_reloadAfterWrites->answered(!result.failed() && result.value)) {
                return;
            }
            m_kit->endLoading(false);
            if (result.value) {
                m_dataSource = *result.value;
            }
            showTable();
        },
        m_kit->isQuietLoad());
}

int MyTerminalsScreen::numberOfSections(TableView*)
{
    return int(m_dataSource.size());
}

int MyTerminalsScreen::numberOfRows(TableView*, int section)
{
    return section == m_signSection ? 1 : 0;
}

QString MyTerminalsScreen::cellIdentifierFor(const MyTerminalModel& terminal) const
{
    if (TerminalRequests::currentIsTeacher()) {
        return TerminalActionCell::kTeacher;
    }
    if (!terminal.isBound()) {
        return TerminalActionCell::kUnbound;
    }
    const int type = terminal.type.toInt();
    // A form the list does not know offers what every terminal has: map, unbind, delete.
    return type == TerminalKind::kCard || type == TerminalKind::kWatch
               ? TerminalActionCell::kCardOrWatch
               : TerminalActionCell::kShoes;
}

TableViewCell* MyTerminalsScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const QString id = cellIdentifierFor(m_dataSource.value(indexPath.section));
    auto* cell = static_cast<TerminalActionCell*>(tableView->dequeueReusableCell(id));
    cell->setOnPress([this](int tag) { pressButton(tag); });
    return cell;
}

int MyTerminalsScreen::heightForRow(TableView*, const IndexPath&)
{
    return TerminalActionCell::kHeight;
}

int MyTerminalsScreen::heightForHeader(TableView*, int)
{
    return TerminalSectionHeaderView::kHeight;
}

QWidget* MyTerminalsScreen::viewForHeader(TableView*, int section)
{
    auto* header = new TerminalSectionHeaderView;
    header->setObjectName(QStringLiteral("header%1").arg(section));
    header->setModel(m_dataSource.value(section));
    header->setSection(section);
    header->setOnPress([this](int s) { headerPressed(s); });
    return header;
}

void MyTerminalsScreen::headerPressed(int section)
{
    if (section < 0 || section >= m_dataSource.size()) {
        return;
    }
    m_signSection = m_signSection == section ? -1 : section;
    m_kit->tableView()->reloadData();
}

void MyTerminalsScreen::pressButton(int tag)
{
    if (TerminalNavigation::isDemo() || m_signSection < 0 || m_signSection >= m_dataSource.size()) {
        return;
    }
    const MyTerminalModel terminal = m_dataSource.at(m_signSection);
    const QString id = cellIdentifierFor(terminal);
    if (id == TerminalActionCell::kTeacher) {
        switch (tag) {
        case 100:
            return showMapWithIMEI(terminal.imei);
        case 200:
            return showAttendanceWithStudentName(terminal.bind_child_name);
        case 300:
            return callWithPhoneNumber(terminal);
        }
    } else if (id == TerminalActionCell::kUnbound) {
        switch (tag) {
        case 100:
            return networkWithbindTerminal(terminal.imei);
        case 200:
            return deleteIMEI(terminal.imei);
        }
    } else if (id == TerminalActionCell::kCardOrWatch) {
        switch (tag) {
        case 100:
            return showMapWithIMEI(terminal.imei);
        case 200:
            return callWithPhoneNumber(terminal);
        case 300:
            return setTerminalWithIMEI(terminal);
        case 400:
            return networkWithUnbindTerminal(terminal.imei);
        case 500:
            return deleteIMEI(terminal.imei);
        }
    } else {
        switch (tag) {
        case 100:
            return showMapWithIMEI(terminal.imei);
        case 200:
            return networkWithUnbindTerminal(terminal.imei);
        case 300:
            return deleteIMEI(terminal.imei);
        }
    }
}

void MyTerminalsScreen::showMapWithIMEI(const QString& imei)
{
    TerminalNavigation::pushScene(
        this, QStringLiteral("Map"), QStringLiteral("MapLocationViewController"),
        {{QStringLiteral("imei"), imei}, {QStringLiteral("identityType"), 4}});
}

void MyTerminalsScreen::callWithPhoneNumber(const MyTerminalModel& terminal)
{
    const QStringList numbers = terminal.phoneNumbers();
    if (numbers.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("暂无绑定的手机号!"));
        return;
    }
    QPointer<MyTerminalsScreen> self(this);
    if (numbers.size() == 1) {
        const QString number = numbers.first();
        AlertPresenter::shareInstance().showTitle(
            QStringLiteral("提示"), QStringLiteral("确认拨打: %1 ?").arg(number),
            QStringLiteral("取消"), QStringLiteral("拨打"), [self, number](AlertView*, int index) {
                if (self && index == 1) {
                    PhoneDialer::dial(number, self);
                }
            });
        return;
    }
    auto* sheet =
        new ActionSheet(QStringLiteral("请选择拨打手机号："), QStringLiteral("取消"), QString(),
                        numbers, [self, numbers](ActionSheet* sheet, int index) {
                            if (self && index != sheet->cancelButtonIndex() && index >= 0 &&
                                index < numbers.size()) {
                                PhoneDialer::dial(numbers.at(index), self);
                            }
                        });
    sheet->setObjectName(QStringLiteral("callSheet"));
    sheet->showInView(this);
}

void MyTerminalsScreen::setTerminalWithIMEI(const MyTerminalModel& terminal)
{
    TerminalNavigation::pushScene(this, QStringLiteral("LocationSetting"),
                                  QStringLiteral("TabBarControllerController"),
                                  {{QStringLiteral("imei"), terminal.imei},
                                   {QStringLiteral("isWatch"), terminal.type.toInt() == 2},
                                   {QStringLiteral("tel"), terminal.tel},
                                   {QStringLiteral("type"), terminal.product_type_id}});
}

void MyTerminalsScreen::showAttendanceWithStudentName(const QString&)
{
    TerminalNavigation::pushScene(this, QStringLiteral("AttendanceSB"),
                                  QStringLiteral("TeacherSeacherStudentNameViewController"));
}

void MyTerminalsScreen::networkWithbindTerminal(const QString& imei)
{
    m_bindImei = imei;
    performSegue(QStringLiteral("TerminalToBinding"));
}

void MyTerminalsScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    FormScreen::prepareForSegue(segue, sender);
    if (auto* people = qobject_cast<CaredChildrenScreen*>(segue.destination)) {
        people->setType(2);
        QPointer<MyTerminalsScreen> self(this);
        const QString imei = m_bindImei;
        people->didSelectedStudent([self, imei](const CaredChildModel& child) {
            if (!self) {
                return;
            }
            self->m_bindImei = imei;
            self->m_bindChild = child.uid_child;
            self->m_bindFlow->submit();
        });
    }
}

void MyTerminalsScreen::networkWithUnbindTerminal(const QString& imei)
{
    QPointer<MyTerminalsScreen> self(this);
    AlertPresenter::shareInstance().showTitle(
        QStringLiteral("提示"), QStringLiteral("确认解除绑定？解除绑定后可以再次绑定！"),
        QStringLiteral("取消"), QStringLiteral("确认"), [self, imei](AlertView*, int index) {
            if (self && index == 1) {
                self->m_unbindImei = imei;
                self->m_unbindFlow->submit();
            }
        });
}

void MyTerminalsScreen::deleteIMEI(const QString& imei)
{
    QPointer<MyTerminalsScreen> self(this);
    AlertPresenter::shareInstance().showTitle(
        QStringLiteral("提示"), QStringLiteral("确认删除当前终端？"), QStringLiteral("取消"),
        QStringLiteral("删除"), [self, imei](AlertView*, int index) {
            if (self && index == 1) {
                // The terminal is fixed now: a reload before the answer must not shift it.
                self->m_deleteImei = imei;
                self->m_deleteFlow->submit();
            }
        });
}

QString MyTerminalsScreen::terminalSubject(const QString& imei)
{
    return WriteSubject::of(QStringLiteral("terminal"), imei);
}

QString MyTerminalsScreen::unbindSubject(const QString& imei)
{
    return WriteSubject::of(QStringLiteral("terminal"), imei, QStringLiteral("binding"));
}

void MyTerminalsScreen::removeDeleted(const QString& imei)
{
    for (qsizetype i = 0; i < m_dataSource.size(); ++i) {
        if (m_dataSource.at(i).imei == imei) {
            m_dataSource.removeAt(i);
            break;
        }
    }
    m_signSection = -1;
    showTable();
    // A list load sent before the delete was answered may still list the terminal.
    if (m_kit->isLoading()) {
        networkWithTerminalList();
    }
}

void MyTerminalsScreen::reloadAfterWrite()
{
    // A load already in flight was sent before the write took effect: send a newer one.
    if (m_kit->isLoading()) {
        networkWithTerminalList();
    } else {
        reloadData();
    }
}

void MyTerminalsScreen::navBarButtonItemAction(QObject* sender)
{
    FormScreen::navBarButtonItemAction(sender);
    if (sender == rightBtnItem() && TerminalRequests::currentIsParent() &&
        !TerminalNavigation::isDemo()) {
        CameraCheck::openScanner(this);
    }
}
