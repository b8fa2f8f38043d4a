/*
 * Collects a terminal's identifier and SIM number in a two-row table and hands them to the
 * cared-for children screen. The typed text is kept in m_texts, which the cells are filled from
 * and write back to on every change. The footer button checks both texts and performs the segue,
 * and prepareForSegue then packs them into the model of the next screen.
 */
#include "terminal/binding/ManualTerminalEntryScreen.h"

#include "common/Tools.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/StoryboardSegue.h"
#include "terminal/binding/TerminalEntryCell.h"
#include "terminal/binding/TerminalScannerScreen.h"
#include "terminal/net/TerminalConstants.h"
#include "terminal/people/CaredChildrenScreen.h"
#include "uicore/AlertPresenter.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{
// The order is shared with m_texts and m_fields: index 0 is the identifier, 1 the phone number.
const QStringList kTitles = {QStringLiteral("设备标识"), QStringLiteral("手机号")};
}

ManualTerminalEntryScreen::ManualTerminalEntryScreen(QWidget* parent) : FormScreen(parent)
{
    addSegue(QStringLiteral("goBindingTerminal"),
             Segue{QStringLiteral("Setting"), QStringLiteral("CGSetting_MyAttentionPeopleVC")});
}

void ManualTerminalEntryScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("绑定智能设备"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    layout->addWidget(m_tableView);
    setTableView_touch(true);
    QWidget* footer = makeTableViewFooterViewWithName(QStringLiteral("去绑定我关爱的人"),
                                                      TerminalConstants::accent(), 40, 15,
                                                      [this] { pressButton(); });
    footer->setObjectName(QStringLiteral("bindFooter"));
    m_tableView->setTableFooterView(footer);
    m_tableView->reloadData();
}

void ManualTerminalEntryScreen::viewDidAppear(bool animated)
{
    FormScreen::viewDidAppear(animated);
    // Runs at every appearance but fills in the preset IMEI only while the text is empty, so typed
    // input is not overwritten. A field the user has emptied is filled again on the next return to
    // this screen.
    if (!m_IMEI.isEmpty() && m_texts[0].isEmpty()) {
        m_texts[0] = m_IMEI;
        // The text is stored before this test, so a cell created later shows it even if no field
        // exists yet.
        if (imeiField()) {
            imeiField()->setText(m_IMEI);
        }
    } else if (m_texts[0].isEmpty() && imeiField()) {
        imeiField()->setFocus();
    }
}

int ManualTerminalEntryScreen::numberOfRows(TableView*, int)
{
    return 2;
}

TableViewCell* ManualTerminalEntryScreen::cellForRow(TableView*, const IndexPath& indexPath)
{
    TerminalEntryCell* cell = TerminalEntryCell::create(TerminalEntryCell::kButton);
    // Anything but row 0 counts as row 1, which keeps the index inside the two-element arrays.
    const int row = indexPath.row == 0 ? 0 : 1;
    cell->titleLabel()->setText(kTitles.value(row));
    QLineEdit* field = cell->textField();
    field->setObjectName(row == 0 ? QStringLiteral("imeiField") : QStringLiteral("phoneField"));
    // Longer insertions are refused; deleting is always possible.
    cell->setInsertionLimit(row == 0 ? kImeiMaxLength : kPhoneMaxLength);
    if (row == 1) {
        field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    }
    // Set before the connection below, so filling the cell does not write the text back to
    // m_texts.
    field->setText(m_texts[row]);
    connect(field, &QLineEdit::textChanged, this,
            [this, row](const QString& text) { m_texts[row] = text; });
    // Remembers the newest field of the row; the QPointer turns null when the cell's field is
    // deleted, hence the null tests in viewDidAppear.
    m_fields[row] = field;
    return cell;
}

int ManualTerminalEntryScreen::heightForRow(TableView*, const IndexPath&)
{
    return 50;
}

int ManualTerminalEntryScreen::heightForHeader(TableView*, int)
{
    return 10;
}

int ManualTerminalEntryScreen::heightForFooter(TableView*, int)
{
    return 20;
}

QWidget* ManualTerminalEntryScreen::viewForFooter(TableView*, int)
{
    auto* label = new QLabel(QStringLiteral("  手机号为终端内SIM卡卡号"));
    label->setStyleSheet(QStringLiteral("color: rgb(246,137,40); font-size: 15px;"));
    return label;
}

void ManualTerminalEntryScreen::pressButton()
{
    // The identifier only has to be present, as its format is not checked; the phone number must
    // also pass the Tools check. The first failure shows its message and leaves the user on this
    // screen.
    if (m_texts[0].isEmpty()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("请输入正确的设备标识"));
        return;
    }
    if (!Tools::isMathPhoneNumberTargetStr(m_texts[1])) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("请输入正确的手机号"));
        return;
    }
    performSegue(QStringLiteral("goBindingTerminal"));
}

void ManualTerminalEntryScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    FormScreen::prepareForSegue(segue, sender);
    // Another kind of destination fails the cast and gets no model.
    if (auto* people = qobject_cast<CaredChildrenScreen*>(segue.destination)) {
        // The input is put under the keys imei, tel and psw so that fromReply can build the model
        // from it, with the default password because the user is not asked for one.
        people->setModel(MyTerminalModel::fromReply(
            QVariantMap{{QStringLiteral("imei"), m_texts[0]},
                        {QStringLiteral("tel"), m_texts[1]},
                        {QStringLiteral("psw"), TerminalConstants::defaultTerminalPassword()}}));
        people->setType(CaredChildrenScreen::Binding);
    }
}

void ManualTerminalEntryScreen::openSaomiao()
{
    if (NavigationController* nav = navigationController()) {
        nav->pushViewController(new TerminalScannerScreen, true);
    }
}
