#include "terminal/settings/PhoneListEditorScreen.h"

#include "platform/NavigationController.h"
#include "platform/TableViewCell.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/settings/PhoneRules.h"
#include "ui/ListScreenKit.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteSubject.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
const QString kAccentBorder = QStringLiteral("rgb(35, 172, 193)");
const QString kFormatError = QStringLiteral("电话号码格式错误，请重新输入");

using LoadList = void (*)(QObject*, const QString&, TerminalSettingsRequests::PhoneListBlock);
using SaveList = void (*)(QObject*, const PhoneSettingUploadModel&, WriteBlock);

// Which request loads and saves a type's list, and which field of the upload carries it.
struct Wire {
    LoadList load;
    SaveList save;
    std::optional<QList<PhoneModel>> PhoneSettingUploadModel::*field;
};

Wire wireFor(int type)
{
    switch (type) {
    case 0:
    case 7:
        return {&TerminalSettingsRequests::getFamilyTelWithIMEI,
                &TerminalSettingsRequests::saveFamilyTelWithUploadModel,
                &PhoneSettingUploadModel::mt_family};
    case 1:
    case 4:
        return {&TerminalSettingsRequests::getWhiteTelWithIMEI,
                &TerminalSettingsRequests::saveWhiteTelWithUploadModel,
                &PhoneSettingUploadModel::mt_white};
    case 2:
    case 5:
        return {&TerminalSettingsRequests::getSOSTelWithIMEI,
                &TerminalSettingsRequests::saveSOSTelWithUploadModel,
                &PhoneSettingUploadModel::mt_exigent};
    default:
        return {&TerminalSettingsRequests::getCareTelWithIMEI,
                &TerminalSettingsRequests::saveCareTelWithUploadModel,
                &PhoneSettingUploadModel::mt_stmonitor};
    }
}

QLineEdit* field(QWidget* parent, const QString& name, const QString& caption, int captionWidth)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setClearButtonEnabled(true);
    edit->setMinimumHeight(40);
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 6px; "
                                       "padding-left: %2px; background: white; }")
                            .arg(kAccentBorder)
                            .arg(captionWidth + 6));
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, edit);
        label->setObjectName(QStringLiteral("leftLbl"));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, 0, captionWidth, 40);
        label->setStyleSheet(
            QStringLiteral("background: %1; color: white; font-size: 14px; border-radius: 6px;")
                .arg(kAccentBorder));
    }
    return edit;
}

// A row of the lists: one phone field, or a name and a phone field on the watch's white list.
class TelCell : public TableViewCell
{
public:
    TelCell(const QString& identifier, bool named) : TableViewCell(identifier)
    {
        setSelectionStyle(SelectionStyle::None);
        auto* layout = new QHBoxLayout(contentView());
        layout->setContentsMargins(15, 8, 15, 8);
        if (named) {
            indexLbl = new QLabel(contentView());
            indexLbl->setObjectName(QStringLiteral("indexLbl"));
            indexLbl->setFixedWidth(20);
            layout->addWidget(indexLbl);
            auto* fields = new QVBoxLayout;
            nameTF = field(contentView(), QStringLiteral("nameTF"), QStringLiteral("称  呼"), 60);
            telTF = field(contentView(), QStringLiteral("telTF"), QStringLiteral("手机号"), 60);
            fields->addWidget(nameTF);
            fields->addWidget(telTF);
            layout->addLayout(fields);
        } else {
            telTF = field(contentView(), QStringLiteral("telTextField"), QStringLiteral("1"), 45);
            layout->addWidget(telTF);
        }
    }
    void setLeft(const QString& text)
    {
        auto* label = telTF->findChild<QLabel*>(QStringLiteral("leftLbl"));
        if (text.isNull()) {
            delete label;
            telTF->setStyleSheet(telTF->styleSheet().replace(QStringLiteral("padding-left: 51px"),
                                                             QStringLiteral("padding-left: 6px")));
        } else if (label) {
            label->setText(text);
        }
    }

    QLabel* indexLbl = nullptr;
    QLineEdit* nameTF = nullptr;
    QLineEdit* telTF = nullptr;
};
} // namespace

PhoneListEditorScreen::ListType PhoneListEditorScreen::listType(int type)
{
    switch (type) {
    case 0:
        return {
            4, true, QStringLiteral("亲情号码"),
            QStringLiteral("亲情号码可与学生证互通 ，请对应 学生证上的” 亲情键号 ” 填写电话号码")};
    case 1:
        return {10, false, QStringLiteral("白名单"),
                QStringLiteral("仅白名单内的电话可呼叫学生证")};
    case 2:
        return {4, true, QStringLiteral("紧急号码"),
                QStringLiteral("紧急号码对应学生证上的SOS键，按下SOS键后，学生证会按设置的电话顺序"
                               "轮番拨打紧急号码，并发送求救短信于紧急号码")};
    case 3:
        return {1, false, QStringLiteral("关心号码"),
                QStringLiteral("关心号码可在特殊情况对学生证环境进行监听")};
    case 4:
        return {15, false, QStringLiteral("白名单"),
                QStringLiteral("仅白名单内的电话可呼叫智能手表")};
    case 5:
        return {3, true, QStringLiteral("紧急号码"),
                QStringLiteral("紧急号码对应智能手表上的SOS号码")};
    case 6:
        return {2, true, QStringLiteral("关心号码"),
                QStringLiteral("关心号码可在特殊情况对智能手表环境进行监听")};
    case 7:
        return {5, true, QStringLiteral("亲情号码"), QStringLiteral("亲情号码可与智能手表互通")};
    default:
        return {};
    }
}

PhoneListEditorScreen::PhoneListEditorScreen(QWidget* parent) : SettingsPage(parent)
{
    setObjectName(QStringLiteral("CGFamilyCommunicateSettingVC"));
    form()->setSubject([this] { return allListsSubject(imei()); });
    form()->setLoad([this](SettingsForm::Answer answer, std::function<void(bool)> done) {
        loadList(answer, std::move(done));
    });
    form()->setSaveNeedsLoad(true);
    // The list is loaded when the editor opens; coming back to it keeps the edits.
    form()->setLoadOnce(true);
    form()->setKeepsTypedRows(true);
}

TableView* PhoneListEditorScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void PhoneListEditorScreen::viewDidLoad()
{
    SettingsPage::viewDidLoad();
    const ListType kind = listType(m_type);
    setTitle(kind.title);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);
    m_kit = new ListScreenKit(body, this, this);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(QStringLiteral("CGTelSettingCell"), [] {
        return new TelCell(QStringLiteral("CGTelSettingCell"), false);
    });
    tableView()->registerCell(QStringLiteral("CGGNetWatchTelSettingCell"), [] {
        return new TelCell(QStringLiteral("CGGNetWatchTelSettingCell"), true);
    });
    auto* header = new QWidget;
    header->setFixedHeight(60);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(15, 0, 15, 0);
    auto* description = new QLabel(kind.description, header);
    description->setObjectName(QStringLiteral("descLbl"));
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("color: gray; font-size: 14px;"));
    headerLayout->addWidget(description);
    tableView()->setTableHeaderView(header);

    m_flow = form()->makeFlow();
    // A missing number and a malformed one wait for "确定"; the duplicate closes by itself.
    m_flow->check([this] { return checkNames(); }, WriteFlow::Notice::Alert);
    m_flow->check([this] { return checkDuplicates(); }, WriteFlow::Notice::DismissItself);
    m_flow->check([this] { return checkFormat(); }, WriteFlow::Notice::Alert);
    m_flow->write([this](const UploadedPictures&, WriteBlock done) { send(std::move(done)); });
    // A read of the list after a restart tells a save of the last run landed: its entries come
    // back with new ids.
    m_flow->recordFrom([this] { return PhoneRules::savedRecord(uploadNow()); });
    // The service keeps the list of the save it takes last: a save waits for any still open
    // save of the terminal's lists, from this editor, one opened before or the card's all-lists
    // screen.
    m_flow->writesTo([this] { return allListsSubject(imei()); });
    // A save answered late closes the editor only while it shows the list that save sent: a
    // newer list stays for its own save.
    m_flow->onDone([this](const WriteResult&) {
        if (navigationController()) {
            navigationController()->popViewController(true);
        }
    });
    // Back leaves during a save: the save's answer goes with the editor, a save that waits for
    // an earlier one still goes as pressed, and the counts of the lists load again when it ends.
    WriteFlowBinding::bindLeaving(m_flow, this);
    setHostRightItem(QStringLiteral("保存"), [this] { save(); });
    // After a failed load the list can be pulled down to load it again.
    m_kit->setLoadFirstPage([this] { form()->reload(); });
    // Until the list has loaded nothing can be typed into rows that the loaded list would then
    // overwrite. (A save still open holds nothing back: the list shows at once, and is read
    // again once that save has ended, over rows the user has not changed since; a list shown
    // takes typing while it loads again.)
    const auto takeInput = [this](bool take) {
        if (QWidget* rows = tableView() ? tableView()->viewport() : nullptr) {
            rows->setEnabled(take);
        }
    };
    connect(form(), &SettingsForm::loadStarted, this,
            [this, takeInput] { takeInput(form()->isLoaded()); });
    connect(form(), &SettingsForm::loadFinished, this, [takeInput](bool) { takeInput(true); });
    takeInput(!form()->isLoading());
}

void PhoneListEditorScreen::loadList(const SettingsForm::Answer& answer,
                                     std::function<void(bool)> done)
{
    const Wire wire = wireFor(m_type);
    QPointer<PhoneListEditorScreen> self(this);
    if (m_type == 5 || m_type == 7) {
        const LoadList other = m_type == 5 ? &TerminalSettingsRequests::getFamilyTelWithIMEI
                                           : &TerminalSettingsRequests::getSOSTelWithIMEI;
        other(this, imei(), [self](const Result<QList<PhoneModel>>& result) {
            if (self) {
                self->m_otherList = result.value.value_or(QList<PhoneModel>());
            }
        });
    }
    wire.load(this, imei(), [self, answer, done](const Result<QList<PhoneModel>>& result) {
        if (!self || !answer.take()) {
            return;
        }
        const ListType kind = listType(self->m_type);
        const QList<PhoneModel> list = result.value.value_or(QList<PhoneModel>());
        const QList<PhoneModel> filled =
            kind.keyed ? PhoneRules::keyedSlots(list, kind.rows, self->imei(), true)
                       : PhoneRules::padded(list, kind.rows, self->imei());
        QList<PhoneModel> shown = filled;
        if (answer.keepsTypedRows()) {
            // What the user typed in a slot stays; a slot left as it was filled shows what the
            // service holds now, so that the next save does not put back what a write replaced.
            const auto same = [](const PhoneModel& a, const PhoneModel& b) {
                return a.tel == b.tel && a.phonename == b.phonename;
            };
            for (qsizetype i = 0; i < shown.size(); ++i) {
                if (i < self->m_dataSource.size() && i < self->m_filledSlots.size() &&
                    !same(self->m_dataSource.at(i), self->m_filledSlots.at(i))) {
                    shown[i].tel = self->m_dataSource.at(i).tel;
                    shown[i].phonename = self->m_dataSource.at(i).phonename;
                }
            }
        }
        self->m_filledSlots = filled;
        self->m_dataSource = shown;
        self->m_kit->reloadData();
        self->m_kit->endLoading(false);
        done(!result.failed());
    });
}

int PhoneListEditorScreen::numberOfRows(TableView*, int)
{
    return listType(m_type).rows;
}

int PhoneListEditorScreen::heightForRow(TableView*, const IndexPath&)
{
    return m_type == 4 ? 90 : 60;
}

TableViewCell* PhoneListEditorScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const int row = indexPath.row;
    const bool named = m_type == 4;
    auto* cell = static_cast<TelCell*>(tableView->dequeueReusableCell(
        named ? QStringLiteral("CGGNetWatchTelSettingCell") : QStringLiteral("CGTelSettingCell")));
    const bool hasEntry = row < m_dataSource.size();
    QObject::disconnect(cell->telTF, nullptr, this, nullptr);
    cell->telTF->setText(hasEntry ? m_dataSource.at(row).tel : QString());
    connect(cell->telTF, &QLineEdit::textEdited, this,
            [this, row](const QString& text) { phoneChanged(row, text); });
    if (named) {
        // Only the watch's white-list row checks a number as soon as it is typed; the other
        // lists check at the save.
        connect(cell->telTF, &QLineEdit::editingFinished, this, [cell] {
            const QString text = cell->telTF->text();
            if (!text.isEmpty() && !PhoneRules::isValidPhone(text) && cell->telTF->isModified()) {
                cell->telTF->setModified(false);
                AlertPresenter::shareInstance().showMessage(kFormatError, QStringLiteral("确定"));
            }
        });
        cell->indexLbl->setText(QString::number(row + 1));
        QObject::disconnect(cell->nameTF, nullptr, this, nullptr);
        cell->nameTF->setText(hasEntry ? m_dataSource.at(row).phonename : QString());
        connect(cell->nameTF, &QLineEdit::textEdited, this,
                [this, row](const QString& text) { nameChanged(row, text); });
    } else if (m_type == 0) {
        cell->setLeft(QStringLiteral("%1号键").arg(row + 1));
    } else if (m_type == 3) {
        cell->setLeft(QString());
    } else {
        cell->setLeft(QString::number(row + 1));
    }
    return cell;
}

void PhoneListEditorScreen::phoneChanged(int row, const QString& tel)
{
    if (row >= 0 && row < m_dataSource.size()) {
        m_dataSource[row].tel = tel;
    }
}

void PhoneListEditorScreen::nameChanged(int row, const QString& name)
{
    if (row >= 0 && row < m_dataSource.size()) {
        m_dataSource[row].phonename = name;
    }
}

QString PhoneListEditorScreen::checkNames() const
{
    if (m_type == 4) {
        for (const PhoneModel& entry : m_dataSource) {
            if (!entry.phonename.isEmpty() && entry.tel.isEmpty()) {
                return QStringLiteral("%1的手机号未输入").arg(entry.phonename);
            }
        }
    }
    return {};
}

QString PhoneListEditorScreen::checkDuplicates() const
{
    // Only numbers are compared: an empty row matches nothing in the other list.
    if ((m_type == 5 || m_type == 7) && PhoneRules::sharesNumber(m_dataSource, m_otherList)) {
        return QStringLiteral("SOS号码不能与亲情号码重复");
    }
    return {};
}

QString PhoneListEditorScreen::checkFormat() const
{
    for (const PhoneModel& entry : PhoneRules::withoutEmpty(m_dataSource)) {
        if (!PhoneRules::isValidPhone(entry.tel)) {
            return kFormatError;
        }
    }
    return {};
}

void PhoneListEditorScreen::save()
{
    endEditing();
    form()->save(m_flow);
}

QString PhoneListEditorScreen::allListsSubject(const QString& imei)
{
    return WriteSubject::of(QStringLiteral("terminal"), imei, QStringLiteral("phones"));
}

PhoneSettingUploadModel PhoneListEditorScreen::uploadNow() const
{
    PhoneSettingUploadModel upload;
    upload.imei = imei();
    upload.*(wireFor(m_type).field) = PhoneRules::withoutEmpty(m_dataSource);
    return upload;
}

void PhoneListEditorScreen::send(WriteBlock done)
{
    wireFor(m_type).save(this, uploadNow(), std::move(done));
}
