#include "messages/ComposeScreen.h"

#include "common/Tools.h"
#include "messages/ComposeActivityClassChooserScreen.h"
#include "messages/ComposeHeaderView.h"
#include "messages/ComposeKinds.h"
#include "messages/ComposeLog.h"
#include "messages/ComposeRequests.h"
#include "messages/NoticeRequests.h"
#include "messages/SubjectChooserScreen.h"
#include "platform/AppWindow.h"
#include "platform/ImageNamed.h"
#include "platform/Log.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "session/AllClassesText.h"
#include "session/BaseUser.h"
#include "session/ClassIdText.h"
#include "session/ClassLabel.h"
#include "session/ClassListRequests.h"
#include "session/SelectionMarks.h"
#include "ui/CheckPicture.h"
#include "ui/DataButton.h"
#include "ui/DatePanelView.h"
#include "ui/DateTimeRowCell.h"
#include "ui/ListScreenKit.h"
#include "ui/PlaceholderTextView.h"
#include "ui/Theme.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"

#include <QLabel>
#include <QLineEdit>

namespace
{

const QString kChoiceCell = QStringLiteral("DailyAttendanceHome");
const QString kImageCell = QStringLiteral("image_cell");
constexpr int kContentLimit = 399;

QString nowText()
{
    return Tools::formatDateToNSStringFromNSDate(QDateTime::currentDateTime());
}

// obj_type 0 and 2 both reach parents.
int getterTypeOf(int objType)
{
    return (objType == 0 || objType == 2) ? 2 : objType;
}

} // namespace

ComposeScreen::ComposeScreen(QWidget* parent) : FormScreen(parent) {}

void ComposeScreen::setDelegate(ComposeScreenDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void ComposeScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setRightItemTitle(QStringLiteral("完成"));
    static const QStringList titles{QStringLiteral("发布活动"), QStringLiteral("布置作业"),
                                    QStringLiteral("发布通知")};
    setTitle(titles.value(m_controllerType));
    m_filterArrays = {QStringLiteral("选择班级"),
                      m_controllerType == 1 ? QStringLiteral("请选择科目")
                                            : QStringLiteral("选择通知对象"),
                      QStringLiteral("预计发布时间")};
    m_kit = new ListScreenKit(this, this, this);
    m_tableView = m_kit->tableView();
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->registerCell(kChoiceCell, [] {
        auto* cell = new TableViewCell(kChoiceCell);
        QFont font = cell->textLabel()->font();
        font.setPixelSize(16);
        cell->textLabel()->setFont(font);
        cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
        return cell;
    });
    m_tableView->registerCell(kImageCell, [] {
        auto* cell = new TableViewCell(kImageCell);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    });
    if (m_publishType == 1) {
        m_modify = 0;
    }
    m_blockSuccess = 0;
    setUpWriteFlow();
    if (m_publishType != 0) {
        preloadForEditing();
    }
    m_tableView->reloadData();
}

// ---- table ----

int ComposeScreen::numberOfSections(TableView*)
{
    return 4;
}

int ComposeScreen::numberOfRows(TableView*, int section)
{
    return section == 1 ? 1 : (section == 2 ? 3 : 0);
}

int ComposeScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    return indexPath.section == 1 ? qMax(1, qRound(m_signH)) : 44;
}

int ComposeScreen::heightForHeader(TableView*, int section)
{
    static const int heights[] = {210, 50, 0, 170};
    return heights[qBound(0, section, 3)];
}

QWidget* ComposeScreen::viewForHeader(TableView*, int section)
{
    if (section == 0) {
        return makeHeaderView();
    }
    if (section == 2) {
        return nullptr;
    }
    if (section == 3) {
        return makeSmsHeader();
    }
    auto* header = new QWidget();
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, Theme::kBackground);
    header->setPalette(pal);
    auto* camera = new Button(header);
    camera->setObjectName(QStringLiteral("cameraButton"));
    camera->setGeometry(10, 10, 70, 30);
    QPixmap picture = imageNamed(QStringLiteral("camera"));
    if (picture.isNull()) {
        camera->setTitle(QStringLiteral("＋图片"));
    } else {
        camera->setImage(picture);
    }
    QPointer<ComposeScreen> self(this);
    connect(camera, &QAbstractButton::clicked, header, [self] {
        if (self && self->m_addimage) {
            self->m_addimage->openImagePickerOrCamera();
        }
    });
    return header;
}

// The header is rebuilt at every reload from the texts kept here, so what the teacher typed
// survives reloads.
QWidget* ComposeScreen::makeHeaderView()
{
    auto* header = new ComposeHeaderView();
    header->setObjectName(QStringLiteral("PulishHeaderView"));
    header->resize(AppWindow::kPhoneWidth, ComposeHeaderView::kHeight);
    header->setType(m_controllerType);
    header->setTitle(m_saveInputTitle);
    header->setContext(m_saveInputContext);
    QPointer<ComposeScreen> self(this);
    header->returnInputString([self](int kind, const QString& text) {
        if (!self) {
            return;
        }
        if (kind == 0) {
            self->m_saveInputTitle = text;
        } else {
            self->m_saveInputContext = text;
        }
    });
    setDelegateOfTextField(header->titleTextField());
    setDelegateOfTextView(header->contextTextView());
    m_headerView = header;
    return header;
}

QLineEdit* ComposeScreen::titleField() const
{
    return m_headerView ? m_headerView->titleTextField() : nullptr;
}

QTextEdit* ComposeScreen::contextView() const
{
    return m_headerView ? m_headerView->contextTextView() : nullptr;
}

QWidget* ComposeScreen::makeSmsHeader()
{
    auto* header = new QWidget();
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, Theme::kBackground);
    header->setPalette(pal);
    auto* button = new DataButton(header);
    button->setObjectName(QStringLiteral("smsCheckButton"));
    button->setGeometry(15, 40, 160, 20);
    button->setTitle(QStringLiteral("同步发送短信"));
    QFont font = button->font();
    font.setPixelSize(17);
    button->setFont(font);
    button->setTitleColor(QColor(86, 86, 86));
    button->setImage(CheckPicture::named(QStringLiteral("checkbox-off"), false));
    button->setImage(CheckPicture::named(QStringLiteral("checkbox-on"), true),
                     Button::ControlState::Selected);
    button->setSelected(m_saveNeedPushMessage);
    QPointer<ComposeScreen> self(this);
    connect(button, &QAbstractButton::clicked, header, [self, button] {
        if (self) {
            self->m_saveNeedPushMessage = !self->m_saveNeedPushMessage;
            button->setSelected(self->m_saveNeedPushMessage);
        }
    });
    m_checkButton = button;
    auto* note = new QLabel(QStringLiteral("(短信将无法接收图片)"), header);
    note->setGeometry(button->geometry().right() + 20, 30, 200, 40);
    QFont noteFont = note->font();
    noteFont.setPixelSize(14);
    note->setFont(noteFont);
    QPalette notePal = note->palette();
    notePal.setColor(QPalette::WindowText, Theme::kTextTertiary);
    note->setPalette(notePal);
    return header;
}

TableViewCell* ComposeScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.section == 1) {
        TableViewCell* cell = tableView->dequeueReusableCell(kImageCell);
        if (!m_addimage) {
            m_addimage = new PictureStripView(cell->contentView());
            m_addimage->setObjectName(QStringLiteral("addimage"));
            m_addimage->setGeometry(10, 0, AppWindow::kPhoneWidth - 20, 100);
            m_addimage->setDelegate(this);
        } else if (m_addimage->parentWidget() != cell->contentView()) {
            m_addimage->setParent(cell->contentView());
        }
        QPointer<ComposeScreen> self(this);
        m_addimage->setBlockHeight([self](qreal height, const QVariantList&, const QVariantList&) {
            if (!self || !self->m_addimage) {
                return;
            }
            const QPoint origin = self->m_addimage->pos();
            self->m_addimage->setGeometry(origin.x(), origin.y(), AppWindow::kPhoneWidth - 20,
                                          qRound(height));
        });
        m_addimage->show();
        return cell;
    }
    if (indexPath.row == 2) {
        auto* cell = DateTimeRowCell::chooseDateTimeCellWithTableView(tableView);
        cell->setShowLabelText(m_filterArrays.value(2));
        return cell;
    }
    TableViewCell* cell = tableView->dequeueReusableCell(kChoiceCell);
    cell->textLabel()->setText(m_filterArrays.value(indexPath.row));
    cell->setObjectName(QStringLiteral("choiceRow%1").arg(indexPath.row));
    return cell;
}

void ComposeScreen::reload()
{
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

// ---- choices ----

void ComposeScreen::pictureStripHeightChanged(PictureStripView*, qreal height,
                                              const QVariantList& imageArray,
                                              const QVariantList& imageNamesArray)
{
    m_saveChooseImages.clear();
    for (const QVariant& entry : imageArray) {
        if (entry.canConvert<QImage>() && !entry.value<QImage>().isNull()) {
            m_saveChooseImages.append(entry.value<QImage>());
        }
    }
    m_signH = height;
    m_filaNameImages.clear();
    for (const QVariant& name : imageNamesArray) {
        m_filaNameImages.append(name.toString());
    }
    if (m_tableView) {
        m_tableView->reloadRows({{1, 0}});
    }
}

void ComposeScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (indexPath.section != 2) {
        return;
    }
    if (indexPath.row == 0) {
        changeClass();
    } else if (indexPath.row == 1) {
        if (m_controllerType == 1) {
            changeSubject();
        } else {
            ActivityJumpObject();
        }
    } else {
        selfSetUpDatePickView();
    }
}

void ComposeScreen::changeClass()
{
    NavigationController* nav = navigationController();
    if (m_controllerType == 0) {
        auto* chooser = new ComposeActivityClassChooserScreen();
        chooser->setJugdeGoHere(m_publishType);
        chooser->setStatus(m_detailModel);
        chooser->setMofify(m_modify);
        QPointer<ComposeScreen> self(this);
        chooser->returnChooseClasses(
            [self](const TeacherSharedSelections::ClassList& classes, int flag) {
                if (self) {
                    self->takeActivityClasses(classes, flag);
                }
            });
        if (nav) {
            nav->pushViewController(chooser, true);
        }
        return;
    }
    auto* chooser = qobject_cast<ComposeClassChooserScreen*>(Storyboard::instantiate(
        ComposeClassChooserScreen::storyboardName(), ComposeClassChooserScreen::identifier()));
    if (!chooser) {
        return;
    }
    chooser->setClassIDs(m_chooseGradeId);
    chooser->setDelegate(this);
    if (nav) {
        nav->pushViewController(chooser, true);
    }
}

void ComposeScreen::takeActivityClasses(const TeacherSharedSelections::ClassList& classes, int flag)
{
    m_modify = flag;
    if (!classes.isEmpty()) {
        m_saveChooseGrade = classes;
        QString names;
        QString ids;
        for (const auto& c : classes) {
            names += ClassLabel::of(c->grade_name(), c->class_name()) + QLatin1Char(',');
            ids += c->class_id() + QLatin1Char(',');
        }
        names.chop(1);
        m_chooseGradeName = names;
        m_chooseGradeId = ids;
    } else {
        m_saveChooseGrade.clear();
        m_chooseGradeName = QStringLiteral("请选择班级");
        m_chooseGradeId.clear();
    }
    m_filterArrays[0] = m_chooseGradeName;
    reload();
}

void ComposeScreen::publishHomeworkSelectClass(ComposeClassChooserScreen*, const QVariantList&,
                                               const QString& classNames, const QString& classIDs,
                                               const QList<IndexPath>&)
{
    m_chooseGradeId = classIDs;
    m_filterArrays[0] = classNames;
    if (m_controllerType == 1) {
        m_saveChooseCustomGroups.clear();
        m_filterArrays[1] = QStringLiteral("请选择科目");
    }
    reload();
}

void ComposeScreen::changeSubject()
{
    if (m_chooseGradeId.isNull()) {
        AlertPresenter::shareInstance().showMessageAutoDismiss(QStringLiteral("请先选择班级!"), {});
        return;
    }
    auto* chooser = SubjectChooserScreen::homework_SubjectWithTitle(QStringLiteral("选择科目"), 0);
    chooser->setSelect_groupStr(m_saveChooseCustomGroups);
    chooser->setClass_ids(m_chooseGradeId);
    QPointer<ComposeScreen> self(this);
    chooser->didFinishSelected([self](const QString& ids, const QString& text, bool) {
        if (self) {
            self->takeSubjects(ids, text);
        }
    });
    if (NavigationController* nav = navigationController()) {
        nav->pushViewController(chooser, true);
    }
}

void ComposeScreen::takeSubjects(const QString& ids, const QString& text)
{
    m_saveChooseCustomGroups = ids;
    m_filterArrays[1] = text;
    reload();
}

void ComposeScreen::ActivityJumpObject()
{
    auto* chooser = SubjectChooserScreen::homework_SubjectWithTitle(QStringLiteral("选择对象"), 1);
    chooser->setIsParents(m_getterType == 2);
    chooser->setSelect_groupStr(m_saveChooseCustomGroups);
    QPointer<ComposeScreen> self(this);
    chooser->didFinishSelected([self](const QString& ids, const QString& text, bool parents) {
        if (self) {
            self->takeRecipients(ids, text, parents);
        }
    });
    if (NavigationController* nav = navigationController()) {
        nav->pushViewController(chooser, true);
    }
}

void ComposeScreen::takeRecipients(const QString& ids, const QString& text, bool parents)
{
    m_getterType = parents ? 2 : 0;
    m_saveChooseCustomGroups = ids;
    if (parents && !ids.isEmpty()) {
        m_filterArrays[1] = QStringLiteral("家长 ") + text;
    } else if (parents) {
        m_filterArrays[1] = QStringLiteral("家长");
    } else {
        m_filterArrays[1] = text;
    }
    reload();
}

void ComposeScreen::selfSetUpDatePickView()
{
    auto* picker = new DatePanelView(rect(), QSize(width(), 300), 2, this);
    picker->setObjectName(QStringLiteral("datePicker"));
    QPointer<ComposeScreen> self(this);
    picker->dateWithBlock([self](int action, const QDateTime& date) {
        if (self && action == 0) {
            self->setPublishTime(date);
        }
    });
    picker->show();
    picker->raise();
    picker->display(true);
}

void ComposeScreen::setPublishTime(const QDateTime& picked)
{
    m_saveChooseDate = picked.addSecs(60);
    m_saveDateString = Tools::formatDateToNSStringFromNSDate(picked);
    m_filterArrays[2] = m_saveDateString;
    m_dontChooseDatePubliesh = true;
    reload();
}

// ---- editing ----

void ComposeScreen::preloadForEditing()
{
    if (m_controllerType == 1) {
        requestHomeworkDetail();
        return;
    }
    QPointer<ComposeScreen> self(this);
    ComposeRequests::requestTeacherCustomGroups(
        this, [self](const Result<QList<std::shared_ptr<CustomGroupModel>>>& result) {
            if (!self) {
                return;
            }
            // A failed group list still counts: the item shows without group names.
            self->m_customGroupModels =
                result.value.value_or(QList<std::shared_ptr<CustomGroupModel>>());
            self->preloadFinished();
        });
    ClassListRequests::send(this, [self](const Result<QVariantList>& result) {
        if (!self) {
            return;
        }
        if (result.failed()) {
            self->preloadFailed();
            return;
        }
        if (!result.value) {
            return;
        }
        self->m_teacherPermissionAllGrade.clear();
        for (const QVariant& c : *result.value) {
            self->m_teacherPermissionAllGrade.append(
                c.toMap().value(QStringLiteral("class_id")).toString());
        }
        self->preloadFinished();
    });
}

void ComposeScreen::preloadFinished()
{
    ++m_blockSuccess;
    if (m_blockSuccess != 2) {
        return;
    }
    if (m_controllerType == 0) {
        requestActivityDetail();
    } else {
        requestNotificationDetail();
    }
}

// Without the teacher's classes the item cannot be shown; the screen says so instead of
// waiting for ever, and back still leaves it.
void ComposeScreen::preloadFailed()
{
    m_loadFailed = true;
    LPLOG(lcCompose) << "读取失败，无法编辑";
    m_filterArrays[0] = QStringLiteral("读取失败，请返回重试");
    setBackEnabled(true);
    reload();
}

void ComposeScreen::loadRecord(std::function<void(const QVariantMap& fields)> fill)
{
    const ComposeKinds::Load load = ComposeKinds::load(ComposeKinds::nameOf(m_controllerType));
    if (!load) {
        LPLOG(lcCompose) << "编辑尚未接入，" << m_mes_id << " 未读取";
        preloadFailed();
        return;
    }
    QPointer<ComposeScreen> self(this);
    load(this, QString::number(m_mes_id), [self, fill](bool ok, const QVariantMap& fields) {
        if (!self) {
            return;
        }
        if (!ok) {
            self->preloadFailed();
            return;
        }
        fill(fields);
    });
}

void ComposeScreen::requestActivityDetail()
{
    QPointer<ComposeScreen> self(this);
    loadRecord([self](const QVariantMap& context) {
        self->m_getterType = getterTypeOf(context.value(QStringLiteral("obj_type")).toInt());
        self->m_detailModel = DetailActivityModel::fromDictionary(context);
        const auto model = self->m_detailModel;
        if (!ClassIdText::namesNoClass(model->class_ids())) {
            self->m_chooseGradeName = model->class_names();
            self->m_chooseGradeId = model->class_ids();
            self->fillActivity();
            return;
        }
        AllClassesText::stringPermissionAllClassAndIdNameSuccess(
            [self, model](const QString& names, const QString& ids) {
                if (!self) {
                    return;
                }
                self->m_chooseGradeName = names;
                self->m_chooseGradeId = ids;
                model->setClass_ids(ids);
                model->setClass_names(names);
                self->fillActivity();
            },
            [self](const Error&) {
                if (self) {
                    self->preloadFailed();
                }
            });
    });
}

void ComposeScreen::fillActivity()
{
    const auto& model = m_detailModel;
    m_saveDateString = ClassIdText::planTimeText(model->plan_time());
    m_saveChooseCustomGroups = model->group_ids();
    m_saveInputTitle = model->title();
    m_saveInputContext = model->context();
    m_saveNeedPushMessage = model->mes() != 0;
    if (model->mes_pic().size() > 5 && m_addimage) {
        m_addimage->setImageNames(model->mes_pic());
    }
    m_filterArrays = {m_chooseGradeName,
                      CustomGroupModel::namesForIds(m_saveChooseCustomGroups, m_customGroupModels,
                                                    m_getterType == 2),
                      m_saveDateString};
    reload();
}

void ComposeScreen::requestNotificationDetail()
{
    QPointer<ComposeScreen> self(this);
    loadRecord([self](const QVariantMap& fields) {
        NotificationDetailsModel model;
        model.obj_type = fields.value(QStringLiteral("obj_type")).toString();
        model.class_ids = fields.value(QStringLiteral("class_ids")).toString();
        model.group_ids = fields.value(QStringLiteral("group_ids")).toString();
        model.title = fields.value(QStringLiteral("title")).toString();
        model.context = fields.value(QStringLiteral("context")).toString();
        model.mes = fields.value(QStringLiteral("mes")).toString();
        model.mes_pic = fields.value(QStringLiteral("mes_pic")).toString();
        self->m_getterType = getterTypeOf(model.obj_type.toInt());
        // The class names may come at once (cached) or later.
        auto answered = std::make_shared<bool>(false);
        // Only a text that names no class at all means every class: "5," is class 5.
        auto showClasses = [self, answered](const QString& names, const QString& ids) {
            *answered = true;
            if (!self) {
                return;
            }
            self->m_chooseGradeName = names;
            self->m_filterArrays[0] = names;
            self->m_chooseGradeId = ids;
            self->reload();
        };
        if (!ClassIdText::namesNoClass(model.class_ids)) {
            const QString ids = model.class_ids;
            ComposeClassChooserScreen::returnClassNamesWithClassIDs(
                self, ids, [showClasses, ids](const QString& names) { showClasses(names, ids); });
        } else {
            AllClassesText::stringPermissionAllClassAndIdNameSuccess(showClasses,
                                                                     [self](const Error&) {
                                                                         if (self) {
                                                                             self->preloadFailed();
                                                                         }
                                                                     });
        }
        if (!*answered) {
            self->m_chooseGradeName = QStringLiteral("查询中...");
        }
        self->m_saveDateString = nowText();
        self->m_saveChooseCustomGroups = model.group_ids;
        self->m_saveInputTitle = model.title;
        self->m_saveInputContext = model.context;
        self->m_saveNeedPushMessage = model.mes.toInt() != 0;
        if (model.mes_pic.size() > 5 && self->m_addimage) {
            self->m_addimage->setImageNames(model.mes_pic);
        }
        self->m_filterArrays = {self->m_chooseGradeName,
                                CustomGroupModel::namesForIds(model.group_ids,
                                                              self->m_customGroupModels,
                                                              self->m_getterType == 2),
                                self->m_saveDateString};
        self->reload();
    });
}

// ---- sending ----

QString ComposeScreen::teacherChoiceProblem()
{
    const int mode = m_controllerType;
    if (mode == 1) {
        m_saveInputTitle = QStringLiteral("aaa");
    }
    static const QStringList titleMessages{QStringLiteral("请输入活动标题"),
                                           QStringLiteral("请输入作业标题"),
                                           QStringLiteral("请输入通知标题")};
    static const QStringList contentMessages{QStringLiteral("请输入活动内容"),
                                             QStringLiteral("请输入作业内容"),
                                             QStringLiteral("请输入通知内容")};
    if (m_saveInputTitle.isEmpty()) {
        return titleMessages.value(mode);
    }
    if (m_saveInputContext.isEmpty()) {
        return contentMessages.value(mode);
    }
    if (m_chooseGradeId.isEmpty()) {
        return QStringLiteral("请选择班级");
    }
    if (mode == 1 && m_saveChooseCustomGroups.isEmpty()) {
        return QStringLiteral("请选择科目");
    }
    if (mode != 1 && m_getterType == 0 && m_saveChooseCustomGroups.isEmpty()) {
        return QStringLiteral("请选择通知对象");
    }
    if (m_saveDateString.size() <= 9) {
        return QStringLiteral("请选择发布时间");
    }
    if (m_dontChooseDatePubliesh && m_saveChooseDate &&
        *m_saveChooseDate < QDateTime::currentDateTime()) {
        return QStringLiteral("选择的时间不能比当前时间晚");
    }
    return {};
}

void ComposeScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == backBtnItem()) {
        QPointer<ComposeScreen> self(this);
        AlertPresenter::shareInstance().showTitle(
            QStringLiteral("提示"), QStringLiteral("尚未发布，确认退出？"), QStringLiteral("取消"),
            QStringLiteral("退出"), false, [self](AlertView*, int index) {
                if (self && index == 1) {
                    SelectionMarks::recoverInitialState();
                    self->dismiss();
                }
            });
        return;
    }
    FormScreen::navBarButtonItemAction(sender);
    if (sender && sender == rightBtnItem()) {
        m_flow->submit();
    }
}

void ComposeScreen::setUpWriteFlow()
{
    m_flow = new WriteFlow(this);
    m_flow
        ->check([this] {
            if (m_saveDateString.isNull()) {
                m_saveDateString = nowText();
            }
            return teacherChoiceProblem();
        })
        .sensitiveText([this] { return m_saveInputTitle; },
                       [this](const QString& title) {
                           m_saveInputTitle = title;
                           reload();
                       })
        .sensitiveText([this] { return m_saveInputContext; },
                       [this](const QString& content) {
                           m_saveInputContext = content.left(kContentLimit);
                           reload();
                       })
        .pictures([this] {
            // A kind that cannot send yet uploads nothing either.
            return canSend() ? m_saveChooseImages : QList<QImage>();
        })
        .write([this](const UploadedPictures& pictures, WriteBlock done) {
            writeDraft(pictures, std::move(done));
        })
        .onDone([this](const WriteResult&) { published(); })
        .onRefused([this](const WriteResult& result) {
            // A refusal with the service's own words has been told; a bare one gets the
            // screen's. Either way everything stays for another try.
            if (result.message.isEmpty() && canSend()) {
                sendFailed();
            }
        })
        .onUncertain([this](const WriteResult&) { sendFailed(); });
    WriteFlowBinding::bind(m_flow, this);
}

void ComposeScreen::writeDraft(const UploadedPictures& pictures, WriteBlock done)
{
    const QString kind = ComposeKinds::nameOf(m_controllerType);
    const ComposeKinds::Write write = ComposeKinds::write(kind);
    if (!canSend()) {
        LPLOG(lcCompose) << kind << " 发布尚未接入，未发送: " << activityContext();
        // Nothing left the device: the entries stay, and nothing is said.
        done(WriteResult::refused());
        return;
    }
    m_saveChooseImageNames = pictures.urlText();
    // An activity the service refused is told with "确定", for the teacher to read before
    // trying again; the homework and notice builders' words close by themselves.
    m_flow->refusalNotice(m_controllerType == 0 ? WriteFlow::Notice::Alert
                                                : WriteFlow::Notice::DismissItself);
    ComposeDraft draft;
    draft.modify = m_publishType == 1;
    draft.id = m_mes_id != 0 ? QString::number(m_mes_id) : QString();
    draft.title = m_saveInputTitle;
    draft.text = m_saveInputContext;
    draft.classIds = m_chooseGradeId;
    draft.groupIds = m_saveChooseCustomGroups;
    draft.getterType = m_getterType;
    draft.sms = m_saveNeedPushMessage;
    draft.planTime = m_saveDateString;
    draft.pictures = pictures;
    if (m_controllerType == 0) {
        draft.activityContext = activityContext();
    }
    write(this, draft, std::move(done));
}

bool ComposeScreen::canSend() const
{
    return (m_publishType == 0 || m_publishType == 1) &&
           ComposeKinds::write(ComposeKinds::nameOf(m_controllerType));
}

void ComposeScreen::published()
{
    dismiss();
    if (m_delegate && (!m_delegateIsObject || m_delegateObject)) {
        m_delegate->PublishViewController_didFinish(this);
    }
}

void ComposeScreen::requestHomeworkDetail()
{
    QPointer<ComposeScreen> self(this);
    loadRecord([self](const QVariantMap& homework) { self->fillHomework(homework); });
}

void ComposeScreen::fillHomework(const QVariantMap& homework)
{
    auto text = [&homework](const char* key) {
        return homework.value(QLatin1String(key)).toString();
    };
    m_getterType = getterTypeOf(homework.value(QStringLiteral("obj_type")).toInt());
    m_saveInputTitle = text("title");
    m_saveInputContext = text("context");
    m_saveNeedPushMessage = text("mes") == QLatin1String("1");
    m_chooseGradeId = text("class_ids");
    m_saveChooseCustomGroups = text("study_ids");
    QString subjects = text("study_names");
    while (subjects.endsWith(QLatin1Char(','))) {
        subjects.chop(1);
    }
    m_filterArrays[1] = subjects.isEmpty() ? QStringLiteral("请选择科目") : subjects;
    m_saveDateString = nowText();
    m_filterArrays[2] = m_saveDateString;
    if (!text("mes_pic").isEmpty() && m_addimage) {
        m_addimage->setImageNames(text("mes_pic"));
    }
    QPointer<ComposeScreen> self(this);
    ComposeClassChooserScreen::returnClassNamesWithClassIDs(this, m_chooseGradeId,
                                                            [self](const QString& names) {
                                                                if (!self) {
                                                                    return;
                                                                }
                                                                self->m_chooseGradeName = names;
                                                                self->m_filterArrays[0] = names;
                                                                self->reload();
                                                            });
    reload();
}

void ComposeScreen::sendFailed()
{
    // Everything typed and chosen stays; the teacher may try again.
    AlertPresenter::shareInstance().showMessageAutoDismiss(QStringLiteral("网络错误，操作失败"),
                                                           {});
}

void ComposeScreen::setBackEnabled(bool enabled)
{
    if (backBtnItem()) {
        backBtnItem()->setEnabled(enabled);
    }
}

QVariantMap ComposeScreen::activityContext()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (m_saveChooseCustomGroups.isEmpty()) {
        m_saveChooseCustomGroups = QString(QLatin1String(""));
    }
    // Only a choice of exactly the teacher's classes means "every class"; as many other classes,
    // or repeated ids, name those classes.
    QStringList teacherIds = m_teacherPermissionAllGrade;
    if (teacherIds.isEmpty()) {
        for (const auto& c : TeacherSharedSelections::shareInstance().persionInGrade().value_or(
                 TeacherSharedSelections::ClassList())) {
            teacherIds.append(c->class_id());
        }
    }
    if (ClassIdText::coversAll(ClassIdText::ids(m_chooseGradeId), teacherIds)) {
        m_chooseGradeId = QString(QLatin1String(""));
    }
    if (m_getterType == 0) {
        m_getterType = -1;
    }
    QVariantMap context{
        {QStringLiteral("title"), m_saveInputTitle},
        {QStringLiteral("context"), m_saveInputContext},
        {QStringLiteral("uid"), identity ? QVariant(identity->uid()) : QVariant()},
        {QStringLiteral("school_id"), identity ? identity->school_id() : QVariant(0)},
        {QStringLiteral("ids"), m_chooseGradeId},
        {QStringLiteral("list_type"), 2},
        {QStringLiteral("mes"), m_saveNeedPushMessage ? 1 : 0},
        {QStringLiteral("has_pic"), m_saveChooseImages.isEmpty() ? 0 : 1},
        {QStringLiteral("original_pic_str"), m_saveChooseImageNames},
        {QStringLiteral("getter_type"), m_getterType},
        {QStringLiteral("plan_time"), m_saveDateString},
        {QStringLiteral("group_ids"), m_saveChooseCustomGroups}};
    if (m_publishType == 1) {
        context.insert(QStringLiteral("id"), m_mes_id);
    }
    return context;
}
