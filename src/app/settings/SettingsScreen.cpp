#include "app/settings/SettingsScreen.h"

#include "app/AppLog.h"
#include "app/settings/SettingCell.h"
#include "app/settings/SettingsImages.h"
#include "app/settings/SettingsRequests.h"
#include "app/settings/ViewTag.h"
#include "app/web/WebPageScreen.h"
#include "messages/ContactCacheCleaner.h"
#include "net/Connector.h"
#include "net/Request.h"
#include "net/RequestPresenter.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "session/BaseUser.h"
#include "session/HomeworkListsHolder.h"
#include "session/SubjectCache.h"
#include "ui/ListScreenKit.h"
#include "ui/ReloadAfterUnsettledWrites.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"
#include "write/PressJournal.h"
#include "write/UnknownOutcomeAlert.h"
#include "write/WriteExchanges.h"
#include "write/WriteSubject.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <algorithm>
#include <memory>
#include <utility>

namespace
{

const QString kFrist = QStringLiteral("frist");
const QString kPushKey = QStringLiteral("Is_Open_Push");
const QString kSoundKey = QStringLiteral("Is_Open_Sound");
const QString kShakeKey = QStringLiteral("Is_Open_Shake");
const QString kPhoneNumberKey = QStringLiteral("Is_Open_PhoneNumber");
// Posted when a change of the push or phone-number setting has ended.
const QString kSettingChanged = QStringLiteral("lumapost.serviceSettingChanged");

const QString kSwitchCell = QStringLiteral("Setting_Cell_Switch");
const QString kNextCell = QStringLiteral("Setting_Cell_Next");
const QString kLabelCell = QStringLiteral("Setting_Cell_Label");

const QString kFeedback = QStringLiteral("意见反馈");
const QString kAbout = QStringLiteral("关于Lumapost");
const QString kCheckVersion = QStringLiteral("检测新版本");
const QString kAboutSegue = QStringLiteral("goAbout_Lumapost_ViewController");

constexpr int kFeedbackUrlType = 7;

QString shortVersion()
{
    return QCoreApplication::applicationVersion();
}

QString currentUid()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity ? identity->uid() : QString();
}

// The push and phone-number switches are settings of an account on the service: the device
// keeps each account's last known state apart, so that a second account on the same device
// never shows the first one's.
QString accountKey(const QString& key, const QString& uid)
{
    return QStringLiteral("%1_%2").arg(key, uid);
}

// What a change of one of the account's service settings writes.
QString settingSubject(const QString& uid, const QString& field)
{
    return WriteSubject::of(QStringLiteral("settings"), uid, field);
}

// The journal is to send the newest change of subject again once the older ones can no
// longer land (PressJournal).
bool goesAgain(const QString& subject)
{
    const QList<PressJournal::Entry> entries = PressJournal::shared().entries();
    return std::any_of(entries.cbegin(), entries.cend(), [&subject](const PressJournal::Entry& e) {
        return e.subject == subject && e.again;
    });
}

} // namespace

SettingsScreen::SettingsScreen(QWidget* parent) : FormScreen(parent)
{
    setTitle(QStringLiteral("设置"));
    addSegue(kAboutSegue, {QStringLiteral("Setting"),
                           QStringLiteral("About_Lumapost_ViewController"), SegueKind::Push});
}

void SettingsScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    initDataSource();
    initUserInterface();
}

void SettingsScreen::initDataSource()
{
    m_textLabelSections = {
        {QStringLiteral("接收PUSH"), QStringLiteral("声音"), QStringLiteral("震动")},
        {QStringLiteral("公开手机号")},
        {kFeedback, kAbout, kCheckVersion},
    };
    m_rowImageNames = {
        {QStringLiteral("minicons"), QStringLiteral("volume"), QStringLiteral("shake")},
        {QStringLiteral("device_smart-phone_vertical")},
        {QStringLiteral("setting_edvice"), QStringLiteral("setting_aboutus"),
         QStringLiteral("download")},
    };
    QStringList all;
    for (const QStringList& section : m_textLabelSections) {
        all += section;
    }
    setTextLabelDataSource(all);
    m_versionText = QStringLiteral("当前版本:%1").arg(shortVersion());
}

void SettingsScreen::initUserInterface()
{
    m_tableView = (new ListScreenKit(this, this, this))->tableView();
    m_tableView->setRowHeight(Theme::kRowHeight);
    for (const QString& identifier : {kSwitchCell, kNextCell, kLabelCell}) {
        m_tableView->registerCell(identifier, [identifier] { return new SettingCell(identifier); });
    }
    QWidget* footer = makeTableViewFooterViewWithName(
        QStringLiteral("退出当前账号"), QStringLiteral("loginput"), Theme::kFooterButtonHeight,
        Theme::kFontFooterButton, [this] { pressButton(); });
    if (footer) {
        if (auto* button = footer->findChild<Button*>()) {
            button->setObjectName(QStringLiteral("logoutButton"));
            if (button->backgroundImageForState(Button::ControlState::Normal).isNull()) {
                button->setBackgroundImage(
                    SettingsImages::buttonBackground(QStringLiteral("loginput"), button->size()));
            }
        }
        m_tableView->setTableFooterView(footer);
    }
    m_tableView->show();

    // Sound and vibration are the device's own, on until the user turns them off.
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (!defaults.objectForKey(kFrist).isValid()) {
        defaults.setObject(kFrist, kFrist);
        defaults.setBool(true, kShakeKey);
        defaults.setBool(true, kSoundKey);
    }
    // The service holds the account's push and phone-number settings, and another device (or
    // another account on this one) may have changed them: they are asked at every opening,
    // while the switches show what this account last knew.
    netWorking();
    m_tableView->reloadData();
    // A change the service took only after a silence (its answer came late, or never) may
    // land after a read that this screen, or one opened since, sent: read again then.
    m_readAfterChanges = new ReloadAfterUnsettledWrites(m_tableView, [this] { netWorking(); });
    NotificationCenter::defaultCenter().addObserver(
        kSettingChanged, this, [this](const Notification& note) {
            const QVariantMap info = note.userInfo;
            settingChanged(info.value(QStringLiteral("push")).toBool(),
                           info.value(QStringLiteral("isOn")).toBool());
        });
}

void SettingsScreen::settingChanged(bool push, bool isOn)
{
    serialOf(push).next();
    if (PictureSwitch* toggle = switchWithTag(push ? kPushTag : kPhoneNumberTag)) {
        toggle->setIsON(isOn);
    }
}

void SettingsScreen::netWorking()
{
    readServiceSetting(15);
    readServiceSetting(14);
}

void SettingsScreen::readServiceSetting(int command2)
{
    const QString uid = currentUid();
    if (uid.isEmpty()) {
        return; // no account to ask for
    }
    const bool isPush = command2 == 14;
    const int tag = isPush ? kPushTag : kPhoneNumberTag;
    const QString key = accountKey(isPush ? kPushKey : kPhoneNumberKey, uid);
    const QString subject =
        settingSubject(uid, isPush ? QStringLiteral("getting") : QStringLiteral("tel_published"));
    const RequestSerial::Ticket ticket = serialOf(isPush).next();
    // Not tied to the screen but to the session: the answer is the account's to keep even when
    // the screen has closed or another screen was left meanwhile. A failed read changes
    // nothing: the switch keeps the account's last known state.
    QPointer<SettingsScreen> self(this);
    SettingsRequests::requestServiceSetting(
        BaseUser::shareInstance().requestOwner(), command2, uid,
        [self, tag, key, isPush, ticket, subject](const Result<bool>& isOn) {
            if (!isOn.value) {
                return;
            }
            // A change of the setting is still open or waits to go: the service may not have
            // taken it yet, and its end tells the state (a read follows a change of unknown
            // outcome). Or the newest change goes again (one of the last run may still land, or
            // landed after it): the service will hold that one, whatever it shows now.
            if (PressJournal::shared().isBusy(subject) || goesAgain(subject)) {
                return;
            }
            // The user moved the switch since the read went out: that choice stands.
            if (self && !self->serialOf(isPush).isCurrent(ticket)) {
                return;
            }
            UserDefaults::standardUserDefaults().setBool(*isOn.value, key);
            if (PictureSwitch* toggle = self ? self->switchWithTag(tag) : nullptr) {
                toggle->setIsON(*isOn.value);
            }
            if (self && self->m_readAfterChanges) {
                self->m_readAfterChanges->answered(true);
            }
        });
}

RequestSerial& SettingsScreen::serialOf(bool push)
{
    return push ? m_pushSerial : m_phoneNumberSerial;
}

PictureSwitch* SettingsScreen::switchWithTag(int tag) const
{
    return qobject_cast<PictureSwitch*>(ViewTag::viewWithTag(m_tableView, tag));
}

void SettingsScreen::netWork_set(int operation, bool isOn)
{
    const bool isPush = operation == kSetPush;
    const QString field = isPush ? QStringLiteral("getting") : QStringLiteral("tel_published");
    const QString uid = currentUid();
    const QString key = accountKey(isPush ? kPushKey : kPhoneNumberKey, uid);
    const QString subject = settingSubject(uid, field);
    // A read still on its way answers for the state before this change.
    serialOf(isPush).next();
    // The switch has already moved, and the device keeps what the user chose even when the
    // request fails (the request layer shows that error). Only the last change of a setting
    // stores its state: an earlier one answered after it was made must not turn the switch back.
    const quint64 change = BaseUser::shareInstance().writes().countChange(subject);
    UserDefaults::standardUserDefaults().setBool(isOn, key);
    const auto store = [key, isOn, isPush, subject, change] {
        if (!BaseUser::shareInstance().writes().isLastChange(subject, change)) {
            return;
        }
        UserDefaults::standardUserDefaults().setBool(isOn, key);
        // A screen opened meanwhile may have read the state before the change.
        NotificationCenter::defaultCenter().postNotification(
            kSettingChanged, QVariant(),
            {{QStringLiteral("push"), isPush}, {QStringLiteral("isOn"), isOn}});
    };
    // The session's request: a back on a screen that did not send it leaves it to land. A
    // change made while an earlier one of the same setting is still open (its answer may come
    // late) goes once that one has ended, or the service could take the earlier one last and
    // undo it. Followed past its reply wait: a change the service takes late makes the open
    // screens read again.
    const int command2 = operation;
    PressJournal::shared().sendLatest(
        subject,
        [uid, field, isOn, command2, store, subject](const std::shared_ptr<WriteExchanges>& sent) {
            auto answered = std::make_shared<bool>(false);
            SettingsRequests::setServiceSetting(
                BaseUser::shareInstance().requestOwner(), command2, uid, field, isOn,
                [store, answered, sent, subject](const WriteResult& result) {
                    // The first call is the answer, or its loss at the end of the reply wait: a
                    // change that may well have been made is not told as failed, and what is told
                    // goes once the change, or a later one, is answered. A late answer follows as
                    // a second call.
                    if (!std::exchange(*answered, true) &&
                        result.outcome == WriteOutcome::Uncertain) {
                        UnknownOutcomeAlert::tell(*sent, subject);
                    }
                    store();
                });
        },
        {true, true, subject, false});
}

void SettingsScreen::pictureSwitchState(PictureSwitch* ggSwitch, bool state)
{
    switch (ViewTag::tag(ggSwitch)) {
    case kPushTag:
        netWork_set(kSetPush, state);
        break;
    case kSoundTag:
        UserDefaults::standardUserDefaults().setBool(state, kSoundKey);
        break;
    case kShakeTag:
        UserDefaults::standardUserDefaults().setBool(state, kShakeKey);
        break;
    case kPhoneNumberTag:
        netWork_set(kSetPhoneNumber, state);
        break;
    default:
        break;
    }
}

int SettingsScreen::numberOfSections(TableView*)
{
    return int(m_textLabelSections.size());
}

int SettingsScreen::numberOfRows(TableView*, int section)
{
    return section >= 0 && section < m_textLabelSections.size()
               ? int(m_textLabelSections.at(section).size())
               : 0;
}

TableViewCell* SettingsScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const int section = indexPath.section;
    const int row = indexPath.row;
    QString identifier = kNextCell;
    int tag = 0;
    QString key;
    if (section == 0) {
        identifier = kSwitchCell;
        static const int tags[] = {kPushTag, kSoundTag, kShakeTag};
        tag = tags[row];
        key = row == 0 ? accountKey(kPushKey, currentUid()) : row == 1 ? kSoundKey : kShakeKey;
    } else if (section == 1) {
        identifier = kSwitchCell;
        tag = kPhoneNumberTag;
        key = accountKey(kPhoneNumberKey, currentUid());
    } else if (row == 2) {
        identifier = kLabelCell;
    }
    auto* cell = static_cast<SettingCell*>(tableView->dequeueReusableCell(identifier));
    cell->titleLabel()->setText(m_textLabelSections.at(section).at(row));
    cell->iconView()->setPixmap(SettingsImages::icon(m_rowImageNames.at(section).at(row), 24));
    if (PictureSwitch* toggle = cell->toggle()) {
        toggle->setDelegate(this);
        toggle->setIsON(UserDefaults::standardUserDefaults().boolForKey(key));
        ViewTag::setTag(toggle, tag);
    }
    cell->setValueText(m_versionText);
    return cell;
}

QString SettingsScreen::titleForHeader(TableView*, int section)
{
    return section == 2 ? QStringLiteral("关闭手机号后，他人只能对您发送信息。") : QString();
}

QWidget* SettingsScreen::viewForHeader(TableView* tableView, int section)
{
    if (section != 0) {
        return nullptr;
    }
    auto* header = new QWidget;
    header->resize(tableView->viewport()->width(), 30);
    auto* label = new QLabel(QStringLiteral("新消息提醒"), header);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(QStringLiteral("color: gray; font-size: 18px;"));
    // The header may be made before the table has its width: the label follows the header's
    // width (15 points in from each side) rather than the width it was made with.
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(15, 0, 15, 0);
    row->addWidget(label);
    return header;
}

int SettingsScreen::heightForHeader(TableView*, int section)
{
    switch (section) {
    case 0:
        return 30;
    case 1:
        return 15;
    case 2:
        return 25;
    default:
        return 30;
    }
}

int SettingsScreen::heightForFooter(TableView*, int section)
{
    // The other sections' 0.1-point footers are below one pixel here.
    return section == 1 ? 5 : 0;
}

void SettingsScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    const QString title = m_textLabelSections.value(indexPath.section).value(indexPath.row);
    if (title == kFeedback) {
        openFeedback();
    } else if (title == kAbout) {
        performSegue(kAboutSegue);
    } else if (title == kCheckVersion) {
        checkVersion();
    }
}

void SettingsScreen::openFeedback()
{
    WebPageScreen::pushWebPage(navigationController(), kFeedbackUrlType);
}

void SettingsScreen::checkVersion()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(true, QStringLiteral("isNeedUpdate"));
    defaults.setObject(QStringLiteral("1.0.0.0"), QStringLiteral("LastCheckedVersionKey"));
    defaults.synchronize();
    Connector::checkVersionWithBlock(Request::tie(
        this, Connector::VersionBlock([this](const QString& version) {
            if (version == shortVersion()) {
                AlertPresenter::shareInstance().showMessage(QStringLiteral("当前已为最新版本"));
                m_versionText = QStringLiteral("已是最新版本：%1").arg(version);
            } else {
                m_versionText = QStringLiteral("有新版本:%1").arg(version);
            }
            if (m_tableView) {
                m_tableView->reloadRows({IndexPath{2, 2}});
            }
        })));
}

void SettingsScreen::pressButton()
{
    QPointer<NavigationController> nav = navigationController();
    AlertPresenter::shareInstance().askAbout(
        this, QStringLiteral("提示"), QStringLiteral("确认退出当前账号！"), QStringLiteral("取消"),
        QStringLiteral("确定"), [nav](AlertView*, int buttonIndex) {
            if (buttonIndex != 1) {
                return;
            }
            LPLOG(lcApp) << "退出当前账号";
            BaseUser::clearBaseUser();
            ContactCacheCleaner::clearContacts();
            reflectDataFromOtherObjuect(TeacherSharedSelections::shareInstance());
            if (nav) {
                nav->popToRootViewController(true);
            }
            NotificationCenter::defaultCenter().postNotification(
                QStringLiteral("unRegisterDeviceForPUSHNotificationKey"));
            HomeworkListsHolder::deleDataSource_allClass();
            SubjectCache::deleDataSource_quanxiaSubject();
            SubjectCache::deleDataSource_allSubject();
        });
}

QStringList SettingsScreen::propertyKeys()
{
    return TeacherSharedSelections::propertyKeys();
}

void SettingsScreen::reflectDataFromOtherObjuect(TeacherSharedSelections& object)
{
    for (const QString& key : propertyKeys()) {
        object.setNilValueForKey(key);
    }
}
