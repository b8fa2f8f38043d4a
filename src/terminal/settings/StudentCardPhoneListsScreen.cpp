/*
 * Edits the four phone lists and the switches of one student card and saves them together. A load
 * fills m_lists and the switch states, and each change to a list is written at once to a copy on
 * disk. The save reads its numbers back from that copy, not from m_lists, and takes the switches
 * from memory; checkSave looks at the copy first, uploadNow joins both into one upload, and a
 * finished save loads everything again. Sections 0 to 3 index m_lists, while section 4 has a
 * header with a switch and no rows. A change to m_lists that isn't followed by writeEditCopy would
 * therefore be shown but not saved.
 */
#include "terminal/settings/StudentCardPhoneListsScreen.h"

#include "common/DocumentsFolder.h"
#include "platform/DurableFile.h"
#include "platform/TableViewCell.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/settings/PhoneListEditorScreen.h"
#include "terminal/settings/PhoneRules.h"
#include "ui/ListScreenKit.h"
#include "ui/SwitchView.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Indexed by section, so the order must follow m_lists: family, white, emergency and care numbers,
// then hands-free. The row labels below stop at four because the fifth section has no rows.
const QStringList kTitles = {QStringLiteral("亲情号码（与学生证电话互通)"),
                             QStringLiteral("白名单（仅可单向呼叫学生证，最多10个）"),
                             QStringLiteral("紧急号码（SOS呼出电话，最多4个）"),
                             QStringLiteral("关心号码"),
                             QStringLiteral("免提状态（学生证免提通话）")};
const QStringList kRowLabels = {QStringLiteral(" %1号亲情键:"), QStringLiteral(" %1号白名单:"),
                                QStringLiteral(" %1号紧急号码:"), QStringLiteral(" %1号关心号码:")};
// Stands in an entry's tel to mark the row that shows the add button. Such an entry lies in
// m_lists like a number, so it counts in the list's size and is written to the copy as well.
const QString kAddRow = QStringLiteral("-1");
const QString kFormatError = QStringLiteral("电话号码格式错误，请重新输入");

PhoneModel addRow(const QString& imei)
{
    PhoneModel entry;
    entry.imei = imei;
    entry.tel = kAddRow;
    return entry;
}

// One class with two looks, chosen by the identifier. The widgets of the other look stay null, so
// cellForRow must use only those that belong to the identifier it asked for.
class PhoneNumberCell : public TableViewCell
{
public:
    explicit PhoneNumberCell(const QString& identifier) : TableViewCell(identifier)
    {
        setSelectionStyle(SelectionStyle::None);
        auto* layout = new QHBoxLayout(contentView());
        layout->setContentsMargins(15, 6, 15, 6);
        if (identifier == QStringLiteral("addNewCell")) {
            addNewBtn = new QPushButton(QStringLiteral("＋ 添加号码"), contentView());
            addNewBtn->setObjectName(QStringLiteral("addNewBtn"));
            layout->addWidget(addNewBtn);
            return;
        }
        label = new QLabel(contentView());
        label->setStyleSheet(QStringLiteral("font-size: 13px;"));
        phoneNOTextField = new QLineEdit(contentView());
        phoneNOTextField->setObjectName(QStringLiteral("phoneNOTextField"));
        phoneNOTextField->setClearButtonEnabled(true);
        layout->addWidget(label);
        layout->addWidget(phoneNOTextField, 1);
    }
    QLabel* label = nullptr;
    QLineEdit* phoneNOTextField = nullptr;
    QPushButton* addNewBtn = nullptr;
};
} // namespace

StudentCardPhoneListsScreen::StudentCardPhoneListsScreen(QWidget* parent) : SettingsPage(parent)
{
    setObjectName(QStringLiteral("PhoneNumberSettingViewController"));
    // The save sends all the lists whole, not single changes, so the form is told that it needs a
    // load first.
    form()->setSaveNeedsLoad(true);
    form()->setSubject([this] { return PhoneListEditorScreen::allListsSubject(imei()); });
    form()->setLoad([this](SettingsForm::Answer answer, std::function<void(bool)> done) {
        QPointer<StudentCardPhoneListsScreen> self(this);
        TerminalSettingsRequests::requestFamilyPhoneNumberWithImei(
            this, imei(), [self, answer, done](const Result<PhoneSettingResultModel>& result) {
                if (!self || !answer.take()) {
                    return;
                }
                // Without a value the lists, the switches and the copy on disk stay as they were,
                // and done hears false. m_kit is made in viewDidLoad, so no load may be answered
                // before that.
                if (result.value) {
                    self->buildSections(*result.value);
                }
                self->m_kit->endLoading(false);
                done(result.value.has_value());
            });
    });
}

// The path does not depend on the terminal. Whose numbers the file holds is told by the imei
// stored inside it, which writeEditCopy sets and checkSave compares.
QString StudentCardPhoneListsScreen::editCopyPath()
{
    return DocumentsFolder::appendDocumentDir(QStringLiteral("PhoneSettingPath.txt"));
}

// A file that is missing, can't be opened or is empty gives no copy, which callers must tell apart
// from a copy with empty lists: checkSave refuses the first and accepts the second.
std::optional<PhoneSettingResultModel> StudentCardPhoneListsScreen::readEditCopy()
{
    QFile file(editCopyPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    if (data.isEmpty()) {
        return std::nullopt;
    }
    return PhoneSettingResultModel::fromArchive(data);
}

// Null until viewDidLoad has made the kit.
TableView* StudentCardPhoneListsScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void StudentCardPhoneListsScreen::viewDidLoad()
{
    SettingsPage::viewDidLoad();
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);
    m_kit = new ListScreenKit(body, this, this);
    tableView()->setRowHeight(55);
    for (const QString& id : {QStringLiteral("PhoneNumberCell"), QStringLiteral("addNewCell")}) {
        // The identifier is captured by value, because the factory is called long after the loop's
        // strings are gone.
        tableView()->registerCell(id, [id] { return new PhoneNumberCell(id); });
    }
    m_kit->setLoadFirstPage([this] { form()->reload(); });

    // The flow is given its steps once and asks for their data through callbacks, so each save
    // works with the imei, lists and switches of that moment and not with those present here.
    m_flow = form()->makeFlow();
    m_flow->check([this] { return checkSave(); }, WriteFlow::Notice::Alert);
    m_flow->write([this](const UploadedPictures&, WriteBlock done) { send(std::move(done)); });
    // A read of the lists after a restart tells a save of the last run landed: their entries
    // come back with new ids.
    m_flow->recordFrom([this] { return PhoneRules::savedRecord(uploadNow()); });
    // A switch the service gave no state for went out switched on, and stays so for the saves
    // after.
    m_flow->onSending([this] {
        // uploadNow fills the same gap in the copy it returns, so its result is the same before
        // and after this step; here the value is kept in the page, where the headers read it.
        for (QVariant* state :
             {&m_uploadModel.mt_status_callin->callin, &m_uploadModel.mt_status_hf->hf}) {
            if (!state->isValid() || state->isNull()) {
                *state = 1;
            }
        }
    });
    // The save carries every list of the card and the hands-free state in the family list's
    // pair: it writes what the lists' editors and the hands-free switch write, and goes in
    // order with them.
    m_flow->writesTo([this] { return PhoneListEditorScreen::allListsSubject(imei()); });
    // The builder words the outcome ("保存成功", "保存失败"); a saved list is loaded again.
    m_flow->onDone([this](const WriteResult&) { form()->reload(); });
    WriteFlowBinding::bindLeaving(m_flow, this);
}

void StudentCardPhoneListsScreen::viewWillAppear(bool animated)
{
    SettingsPage::viewWillAppear(animated);
    setHostTitle(QStringLiteral("电话编辑"));
    setHostRightItem(QStringLiteral("保存"), [this] { save(); });
}

// Starts the page anew from a loaded model: all sections fold, and edits and switch changes not
// yet saved are replaced, in memory and on disk. The lists must be filled before the copy is
// written and the table reloaded, since both read them.
void StudentCardPhoneListsScreen::buildSections(const PhoneSettingResultModel& model)
{
    m_collapsed.fill(true);
    m_status = model.mt_status.value_or(PhoneSettingStatusModel());
    // The switches start from the service's state, never from a default.
    m_uploadModel = PhoneSettingUploadModel();
    m_uploadModel.mt_status_callin->callin = m_status.callin;
    m_uploadModel.mt_status_hf->hf = m_status.hf;
    const QList<PhoneModel> care = model.mt_stmonitor.value_or(QList<PhoneModel>());
    // The care section has one switch, which stands for the first entry's status. Without an entry
    // the state stays invalid, and uploadNow then leaves the status of a newly added number alone.
    m_careStatus = care.isEmpty() ? QVariant() : care.first().status;

    // The family list gets no add row, unlike the other three.
    m_lists[0] =
        PhoneRules::keyedSlots(model.mt_family.value_or(QList<PhoneModel>()), 4, imei(), false);
    m_lists[1] = model.mt_white.value_or(QList<PhoneModel>());
    m_lists[2] = model.mt_exigent.value_or(QList<PhoneModel>());
    m_lists[3] = care;
    // With 9 numbers the add row becomes the tenth entry; with 10 the list is full and gets none.
    // The emergency list below follows the same pattern with 3 and 4.
    if (m_lists[1].size() <= 9) {
        m_lists[1].append(addRow(imei()));
    }
    if (m_lists[2].size() <= 3) {
        m_lists[2].append(addRow(imei()));
    }
    // An add row appears only in an empty care list, and didSelectedAddNewCell puts the number in
    // its place, so adding never makes a second entry.
    if (m_lists[3].isEmpty()) {
        m_lists[3].append(addRow(imei()));
    }
    // Set before the table is reloaded, because numberOfSections answers 0 until then.
    m_loadedOnce = true;
    writeEditCopy();
    reloadTable();
}

void StudentCardPhoneListsScreen::reloadTable()
{
    tableView()->reloadData();
    // Collapsed sections have no rows: the picture follows the five loaded sections, which are
    // there once a load has succeeded.
    m_kit->showEmpty(!m_loadedOnce);
}

// Has to follow each change to m_lists. The lists go in as they are, add rows included. The status
// is the loaded one, not what the user has switched since; uploadNow takes the switches from
// m_uploadModel and m_careStatus.
void StudentCardPhoneListsScreen::writeEditCopy() const
{
    PhoneSettingResultModel copy;
    copy.imei = imei();
    copy.mt_family = m_lists[0];
    copy.mt_white = m_lists[1];
    copy.mt_exigent = m_lists[2];
    copy.mt_stmonitor = m_lists[3];
    copy.mt_status = m_status;
    DurableFile::write(editCopyPath(), copy.archive());
}

int StudentCardPhoneListsScreen::numberOfSections(TableView*)
{
    return m_loadedOnce ? kSections : 0;
}

int StudentCardPhoneListsScreen::numberOfRows(TableView*, int section)
{
    // The test for section 4 comes first, so m_lists, which has four entries, is not indexed past
    // its end.
    return section < 4 && !m_collapsed.at(section) ? int(m_lists.at(section).size()) : 0;
}

TableViewCell* StudentCardPhoneListsScreen::cellForRow(TableView* tableView,
                                                       const IndexPath& indexPath)
{
    const int section = indexPath.section;
    const int row = indexPath.row;
    const PhoneModel& entry = m_lists.at(section).at(row);
    if (entry.tel == kAddRow) {
        auto* cell = static_cast<PhoneNumberCell*>(
            tableView->dequeueReusableCell(QStringLiteral("addNewCell")));
        // A reused cell still has the connection from its last row. Without this a press would
        // also add a number for that earlier section and row.
        disconnect(cell->addNewBtn, nullptr, this, nullptr);
        connect(cell->addNewBtn, &QPushButton::clicked, this,
                [this, section, row] { didSelectedAddNewCell(section, row); });
        return cell;
    }
    auto* cell = static_cast<PhoneNumberCell*>(
        tableView->dequeueReusableCell(QStringLiteral("PhoneNumberCell")));
    cell->label->setText(kRowLabels.at(section).arg(row + 1));
    // Drops both connections made below for the row this cell showed before; otherwise typing here
    // would change that row's number too.
    disconnect(cell->phoneNOTextField, nullptr, this, nullptr);
    // Setting the text by code does not emit textEdited, so filling the cell writes nothing back.
    // It also clears the field's modified flag, on which the editingFinished handler below relies.
    cell->phoneNOTextField->setText(entry.tel);
    connect(cell->phoneNOTextField, &QLineEdit::textEdited, this,
            [this, section, row](const QString& text) { phoneChanged(section, row, text); });
    QLineEdit* field = cell->phoneNOTextField;
    connect(field, &QLineEdit::editingFinished, this, [this, field] {
        // Told once per edit, not again each time the focus passes through.
        if (field->isModified()) {
            // Cleared before the check, because an alert can take the focus and make the field
            // report the end of editing again.
            field->setModified(false);
            phoneEditingEnded(field->text());
        }
    });
    return cell;
}

int StudentCardPhoneListsScreen::heightForHeader(TableView*, int)
{
    return 40;
}

QWidget* StudentCardPhoneListsScreen::viewForHeader(TableView*, int section)
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("WKSectionHeader%1").arg(section));
    header->setAttribute(Qt::WA_StyledBackground);
    // The rule names the header's own object name, so its background and border don't pass to the
    // button and switch inside.
    header->setStyleSheet(QStringLiteral("#%1 { background: white; border-bottom: 1px solid "
                                         "rgb(225,225,225); }")
                              .arg(header->objectName()));
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(10, 0, 10, 0);
    auto* clickBtn = new QPushButton(header);
    clickBtn->setObjectName(QStringLiteral("clickBtn"));
    clickBtn->setFlat(true);
    // Section 4 gets no arrow, as it has nothing to unfold.
    clickBtn->setText(
        (section == 4 ? QString()
                      : (m_collapsed.at(section) ? QStringLiteral("▸ ") : QStringLiteral("▾ "))) +
        kTitles.at(section));
    clickBtn->setStyleSheet(
        QStringLiteral("text-align: left; color: rgb(86,86,86); font-size: 13px; border: none;"));
    connect(clickBtn, &QPushButton::clicked, this, [this, section] { showOrHideSection(section); });
    layout->addWidget(clickBtn, 1);
    if (section == 1 || section == 3 || section == 4) {
        auto* switchView = new SwitchView(header);
        switchView->setObjectName(QStringLiteral("wkswitch"));
        SlidingSwitch* sw = switchView->wkSwitch();
        // Read from the states the user may have changed, not from m_status: folding a section
        // rebuilds the headers, and the loaded state would undo a switch that has not been saved.
        const QVariant state = section == 1   ? m_uploadModel.mt_status_callin->callin
                               : section == 3 ? m_careStatus
                                              : m_uploadModel.mt_status_hf->hf;
        // An absent state reads as 0 and shows as off. Both calls come before the delegate is set,
        // so setting up the switch can't reach wkSwitch as if the user had moved it.
        sw->setStatus(state.toInt() != 0);
        sw->changeStatus(state.toInt() != 0);
        sw->setProperty("tag", section);
        sw->setDelegate(this);
        layout->addWidget(switchView);
    }
    return header;
}

void StudentCardPhoneListsScreen::showOrHideSection(int section)
{
    // The header of section 4 has the same button, so its presses arrive here too and are dropped.
    if (section < 0 || section >= 4) {
        return;
    }
    m_collapsed[section] = !m_collapsed[section];
    reloadTable();
}

// Runs at each edit of the text, so the copy on disk keeps up with the typing. The table is not
// reloaded, which would take the field away from under the user. The bounds are checked because a
// load may have shortened the list since the cell was filled.
void StudentCardPhoneListsScreen::phoneChanged(int section, int row, const QString& tel)
{
    if (section >= 0 && section < 4 && row >= 0 && row < m_lists.at(section).size()) {
        m_lists[section][row].tel = tel;
        writeEditCopy();
    }
}

// Called with the position of the add row. The new number takes that position, and row + 1 is the
// number its label shows.
void StudentCardPhoneListsScreen::didSelectedAddNewCell(int section, int row)
{
    PhoneModel entry = PhoneModel::phoneModelWithImei(imei(), row + 1, true);
    QList<PhoneModel>& list = m_lists[section];
    if (section == 3) {
        entry.status = 1;
        list[row] = entry;
    } else if ((section == 1 && list.size() < 11) || (section == 2 && list.size() < 5)) {
        // The size includes the add row. With 9 white numbers it is 10, so the new one goes in at
        // index 9 and the add row moves to 10. At size 11 there are ten numbers and a press adds
        // none; the emergency list stops in the same way at 5, with four numbers.
        list.insert(row, entry);
    }
    writeEditCopy();
    reloadTable();
}

// The header's tag tells which state to change. These states are kept in memory and not in the
// copy on disk, so no write follows here; uploadNow picks them up, and the next successful load
// replaces them.
void StudentCardPhoneListsScreen::wkSwitch(SlidingSwitch* sender, bool status)
{
    switch (sender->property("tag").toInt()) {
    case 1:
        m_uploadModel.mt_status_callin->callin = status ? 1 : 0;
        break;
    case 3:
        m_careStatus = status ? 1 : 0;
        break;
    case 4:
        m_uploadModel.mt_status_hf->hf = status ? 1 : 0;
        break;
    default:
        break;
    }
}

// Returns an empty text when the save may go on, else the text that stops it. It judges the copy
// on disk because that is what uploadNow will send.
QString StudentCardPhoneListsScreen::checkSave()
{
    // The copy on disk is shared by every terminal: only this terminal's, written by this
    // screen's load, may be sent.
    const auto copy = readEditCopy();
    if (!copy || copy->imei != imei()) {
        return QStringLiteral("号码数据已失效，请刷新后再保存");
    }
    const std::array<QList<PhoneModel>, 4> lists{copy->mt_family.value_or(QList<PhoneModel>()),
                                                 copy->mt_white.value_or(QList<PhoneModel>()),
                                                 copy->mt_exigent.value_or(QList<PhoneModel>()),
                                                 copy->mt_stmonitor.value_or(QList<PhoneModel>())};
    int malformed = 0;
    for (const QList<PhoneModel>& list : lists) {
        // Empty entries are left out first, so a number added but never filled in does not stop
        // the save.
        for (const PhoneModel& entry : PhoneRules::withoutEmpty(list)) {
            if (!PhoneRules::isValidPhone(entry.tel)) {
                ++malformed;
            }
        }
    }
    if (malformed == 0) {
        return {};
    }
    // One alert for each malformed number: the save tells the first, these the others.
    for (int i = 1; i < malformed; ++i) {
        AlertPresenter::shareInstance().showMessage(kFormatError, QStringLiteral("确定"));
    }
    // With three malformed numbers the loop shows two alerts, for i = 1 and 2, and this text makes
    // the third.
    return kFormatError;
}

// An emptied field passes without an alert, since clearing it is how a number is removed.
void StudentCardPhoneListsScreen::phoneEditingEnded(const QString& tel)
{
    if (!tel.isEmpty() && !PhoneRules::isValidPhone(tel)) {
        AlertPresenter::shareInstance().showMessage(kFormatError, QStringLiteral("确定"));
    }
}

// Editing ends first, so that the field's own check comes before the save's. The typed text needs
// no rescue here, as phoneChanged has stored it with each edit.
void StudentCardPhoneListsScreen::save()
{
    endEditing();
    form()->save(m_flow, SettingsForm::Rights::Settings);
}

// Joins the numbers of the copy on disk with the switches in memory and changes neither. Without a
// readable copy the lists come out empty; checkSave is what turns such a save away.
PhoneSettingUploadModel StudentCardPhoneListsScreen::uploadNow() const
{
    const PhoneSettingResultModel copy = readEditCopy().value_or(PhoneSettingResultModel());
    PhoneSettingUploadModel upload = m_uploadModel;
    upload.mt_family = PhoneRules::withoutEmpty(copy.mt_family.value_or(QList<PhoneModel>()));
    upload.mt_white = PhoneRules::withoutEmpty(copy.mt_white.value_or(QList<PhoneModel>()));
    upload.mt_exigent = PhoneRules::withoutEmpty(copy.mt_exigent.value_or(QList<PhoneModel>()));
    upload.mt_stmonitor = PhoneRules::withoutEmpty(copy.mt_stmonitor.value_or(QList<PhoneModel>()));
    // The care switch overrides the status of the first entry. While its state is invalid, as
    // after loading an empty care list, the entry keeps its own, which is 1 for a number added
    // here.
    if (!upload.mt_stmonitor->isEmpty() && m_careStatus.isValid()) {
        (*upload.mt_stmonitor)[0].status = m_careStatus;
    }
    // A switch the service gave no state for goes out switched on.
    for (QVariant* state : {&upload.mt_status_callin->callin, &upload.mt_status_hf->hf}) {
        // Filled in the local copy, as this const method can't change m_uploadModel.
        if (!state->isValid() || state->isNull()) {
            *state = 1;
        }
    }
    // buildSections makes the upload model afresh and copies only the switch values into it, so
    // the terminal is named here, in both states and in the upload itself.
    upload.mt_status_callin->imei = imei();
    upload.mt_status_hf->imei = imei();
    upload.imei = imei();
    return upload;
}

void StudentCardPhoneListsScreen::send(WriteBlock done)
{
    // The upload is built as it is sent, so it holds what the copy and the switches say at that
    // moment.
    TerminalSettingsRequests::upLoadFamilyPhoneNumberWithImei(this, uploadNow(), std::move(done));
}
