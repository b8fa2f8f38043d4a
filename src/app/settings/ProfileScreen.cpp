/*
 * Shows the account's data in a table and saves an edited user name. Titles, icons and values sit
 * in three lists indexed by section and row, which initDataSource fills before the table is first
 * loaded and cellForRow reads. Typing in the user-name field writes back into the value list, so
 * the text survives when its cell is recycled. Saving goes from the right bar button through
 * saveUserName to a WriteFlow, which takes the name from nameToSave.
 */
#include "app/settings/ProfileScreen.h"

#include "app/settings/ProfileCell.h"
#include "app/settings/SetPasswordScreen.h"
#include "app/settings/SettingsImages.h"
#include "app/settings/SettingsRequests.h"
#include "app/settings/ViewTag.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "ui/ListScreenKit.h"
#include "ui/Theme.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QLineEdit>
#include <QResizeEvent>

namespace
{
// Stands for an empty value on screen only: the editing callbacks put it in and take it out, and
// nameToSave turns it back into empty text.
const QString kNotSet = QStringLiteral("未设置");
const QString kCellIdentifier = QStringLiteral("TableViewCell");
const QString kChangePasswordSegue = QStringLiteral("goChangePassword");
// Must equal the tag ProfileCell::setValue gives an editable field, or userNameField finds nothing
// and typed text is no longer kept.
constexpr int kUserNameTag = 200;
} // namespace

ProfileScreen::ProfileScreen(QWidget* parent) : FormScreen(parent)
{
    setTitle(QStringLiteral("个人资料"));
    addSegue(kChangePasswordSegue, {QStringLiteral("Setting"),
                                    QStringLiteral("ManageStudentMaterialVC"), SegueKind::Push});
}

void ProfileScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    initDataSource();
    initUserInterface();
}

void ProfileScreen::initDataSource()
{
    // The three lists must keep the same shape, four rows and then one, since cellForRow reads
    // them with at() and the row counts come from this one alone.
    m_textLabelSections = {{QStringLiteral("用户名"), QStringLiteral("真实姓名"),
                            QStringLiteral("手机号"), QStringLiteral("邮箱")},
                           {QStringLiteral("修改登录密码")}};
    m_rowImageNames = {{QStringLiteral("user"), QStringLiteral("truename"),
                        QStringLiteral("phonenumber"), QStringLiteral("mailbox")},
                       {QStringLiteral("password")}};
    const std::shared_ptr<UserBaseInfo> info = BaseUser::shareInstance().baseInfo();
    QStringList values;
    if (info) {
        values = {info->user_name(), info->real_name(), info->tel(), info->mail()};
    } else {
        // Without session data all four rows show the placeholder; with it the values are taken as
        // they are, even when empty.
        values = {kNotSet, kNotSet, kNotSet, kNotSet};
    }
    m_midLabelText = {values, {QString()}};
    setTextLabelDataSource(m_textLabelSections.at(0) + m_textLabelSections.at(1));
}

void ProfileScreen::initUserInterface()
{
    m_tableView = (new ListScreenKit(this, this, this))->tableView();
    m_tableView->setRowHeight(Theme::kRowHeight);
    // Registered before reloadData, as cellForRow dequeues by this identifier and casts the result
    // to ProfileCell unchecked.
    m_tableView->registerCell(kCellIdentifier, [] { return new ProfileCell; });
    setTableView_touch(true);
    m_tableView->reloadData();
    m_tableView->show();
}

QLineEdit* ProfileScreen::userNameField() const
{
    return qobject_cast<QLineEdit*>(ViewTag::viewWithTag(m_tableView, kUserNameTag));
}

int ProfileScreen::numberOfSections(TableView*)
{
    return int(m_textLabelSections.size());
}

int ProfileScreen::numberOfRows(TableView*, int section)
{
    return section >= 0 && section < m_textLabelSections.size()
               ? int(m_textLabelSections.at(section).size())
               : 0;
}

TableViewCell* ProfileScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<ProfileCell*>(tableView->dequeueReusableCell(kCellIdentifier));
    const int section = indexPath.section;
    const int row = indexPath.row;
    cell->titleLabel()->setText(m_textLabelSections.at(section).at(row));
    cell->iconView()->setPixmap(SettingsImages::icon(m_rowImageNames.at(section).at(row), 24));
    const bool isUserName = section == 0 && row == 0;
    // On a reused user-name field this fires the textChanged handler below, which merely stores
    // the same text again. It does not emit textEdited, so filling a row does not bring up the
    // save title.
    cell->setValue(m_midLabelText.at(section).at(row), isUserName);
    cell->setAccessoryType(section == 1 ? TableViewCell::Accessory::DisclosureIndicator
                                        : TableViewCell::Accessory::None);
    QLineEdit* field = cell->valueField();
    // A recycled cell brings its field back, so each field is connected only once; a second
    // connection would run the handlers twice per change.
    if (!m_delegatedFields.contains(field)) {
        m_delegatedFields.append(field);
        setDelegateOfTextField(field);
        // Deleting is an edit too, though it types no character.
        connect(field, &QLineEdit::textEdited, this,
                [this] { setRightItemTitle(QStringLiteral("保存")); });
        // The typed name outlives the cell's reuse.
        connect(field, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            // The same field may now serve another row, where its tag is 0; without this test that
            // row could overwrite the user name.
            if (ViewTag::tag(field) == kUserNameTag) {
                m_midLabelText[0][0] = text;
            }
        });
    }
    return cell;
}

int ProfileScreen::heightForHeader(TableView*, int section)
{
    return section == 0 ? 10 : 40;
}

int ProfileScreen::heightForFooter(TableView*, int)
{
    return 0;
}

void ProfileScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (indexPath.section != 1) {
        return;
    }
    performSegue(kChangePasswordSegue);
    // Relies on performSegue having put the new screen on top by now. Form 1 makes it change the
    // user's own password instead of a student's.
    if (NavigationController* nav = navigationController()) {
        if (auto* password = qobject_cast<SetPasswordScreen*>(nav->topViewController())) {
            password->setForm(1);
        }
    }
}

bool ProfileScreen::textField(QLineEdit*, int, int, const QString&)
{
    setRightItemTitle(QStringLiteral("保存"));
    return true;
}

void ProfileScreen::textFieldDidBeginEditing(QLineEdit* textField)
{
    FormScreen::textFieldDidBeginEditing(textField);
    // Emptied so that typing does not append to the placeholder; textFieldDidEndEditing restores
    // it if nothing was entered.
    if (textField->text() == kNotSet) {
        textField->clear();
    }
}

void ProfileScreen::textFieldDidEndEditing(QLineEdit* textField)
{
    FormScreen::textFieldDidEndEditing(textField);
    if (textField->text().isEmpty()) {
        textField->setText(kNotSet);
    }
}

void ProfileScreen::navBarButtonItemAction(QObject* sender)
{
    FormScreen::navBarButtonItemAction(sender);
    // The null test matters when there is no right item either, as two null pointers would compare
    // equal.
    if (sender && sender == rightBtnItem()) {
        saveUserName();
    }
}

QString ProfileScreen::nameToSave() const
{
    // The stored text serves when the row is out of view and has no field; value() gives an empty
    // string if the lists are not filled yet.
    QString name = m_midLabelText.value(0).value(0);
    if (QLineEdit* field = userNameField()) {
        name = field->text();
    }
    return name == kNotSet ? QString() : name;
}

void ProfileScreen::saveUserName()
{
    setUseRightItem(false);
    // Ending the edit may turn an emptied field into "未设置" before the name is read; nameToSave
    // maps that back, so an empty name is still sent as empty.
    endEditing(true);
    // The flow is set up on the first save and reused, so its callbacks look up the account and
    // the name when they run instead of keeping those of the first press.
    if (!m_saveFlow) {
        m_saveFlow = new WriteFlow(this);
        // The account's user name: a save pressed again, here or on the profile opened again,
        // while the last one is still open goes after it, so that the service keeps the last.
        m_saveFlow->writesTo([] {
            return WriteSubject::of(QStringLiteral("profile"), BaseUser::shareInstance().resText(),
                                    QStringLiteral("user_name"));
        });
        // The name as the field holds it now: a late answer tells "保存成功" only while the field
        // still holds the name it saved.
        m_saveFlow->write([this](const UploadedPictures&, WriteBlock done) {
            SettingsRequests::saveUserName(this, BaseUser::shareInstance().resText(), nameToSave(),
                                           std::move(done));
        });
        WriteFlowBinding::bind(m_saveFlow, this);
    }
    m_saveFlow->submit();
}
