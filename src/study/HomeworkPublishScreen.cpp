#include "study/HomeworkPublishScreen.h"

#include "common/EditPlanTime.h"
#include "common/Tools.h"
#include "net/RequestCapture.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "session/AllClassesText.h"
#include "session/BaseUser.h"
#include "session/ClassIdText.h"
#include "session/UserIdentity.h"
#include "study/HomeworkRequests.h"
#include "ui/PublishLeaveQuestion.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteSubject.h"

#include <QCheckBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

namespace
{
QPushButton* row(QWidget* parent, const QString& name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumHeight(50);
    button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 15px; font-size: 16px; "
                                         "background: white; border: none; "
                                         "border-bottom: 1px solid rgb(230,230,230);"));
    return button;
}

QString chopCommas(QString text)
{
    while (text.endsWith(QLatin1Char(','))) {
        text.chop(1);
    }
    return text;
}
} // namespace

HomeworkPublishScreen::HomeworkPublishScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("PublishHomework_Main_VC"));
    setUpWriteFlow();
}

void HomeworkPublishScreen::setDelegate(ModifyHomeworkDelegate* delegate, QObject* delegateObject)
{
    m_delegate = delegate;
    m_delegateObject = delegateObject;
}

void HomeworkPublishScreen::setHomework_ID(const QString& id)
{
    m_homework_ID = id;
    networkWithDetails();
}

void HomeworkPublishScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("布置作业"));
    setRightItemTitle(QStringLiteral("完成"));
    // A homework loaded for a change before the screen was shown has its day and time already.
    if (m_date.isEmpty()) {
        const QDateTime now = Clock::now();
        m_date = Tools::formatDateToNSString(now);
        m_time = Tools::formatDateToTimeString(now);
    }
    if (!m_isModifyHomework) {
        // A new homework sent twice is two: after a lost answer the teacher's homework of its
        // day is asked first for one with this text, time, classes and subjects.
        m_flow->createsRecord(
            [this](std::function<void(WriteFlow::Found)> answer) {
                HomeworkRequests::findPublished(this, m_textView->toPlainText(), m_classids,
                                                m_subjectIDs, planTime(), planned(),
                                                m_flow->lookUpSince(), std::move(answer));
            },
            QStringLiteral("作业布置成功"));
        // Written on after a lost answer that then lands, the form becomes the editor of the
        // homework the earlier press made: its next press changes that homework.
        m_flow->whenMadeUnderChange(
            WriteFlow::MadeUnderChange::Editor,
            [this](const WriteResult& made, std::function<void(bool)> done) {
                HomeworkRequests::findMade(this, made, m_flow->lookUpSince(),
                                           [this, done](const QString& id) {
                                               if (!id.isEmpty()) {
                                                   m_homework_ID = id;
                                                   m_isModifyHomework = true;
                                                   m_madeHere = true;
                                               }
                                               done(!id.isEmpty());
                                           });
            });
    }
    if (!m_detailsModel) {
        m_classNames = m_class_name.isEmpty() ? QStringLiteral("选择班级") : m_class_name;
        m_classids = m_class_id;
        m_subjectNames = QStringLiteral("选择科目");
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(0);
    m_dayRow = row(this, QStringLiteral("dayRow"));
    m_classRow = row(this, QStringLiteral("classRow"));
    m_subjectRow = row(this, QStringLiteral("subjectRow"));
    connect(m_dayRow, &QPushButton::clicked, this, &HomeworkPublishScreen::chooseDay);
    connect(m_classRow, &QPushButton::clicked, this, &HomeworkPublishScreen::chooseClasses);
    connect(m_subjectRow, &QPushButton::clicked, this, &HomeworkPublishScreen::chooseSubjects);
    layout->addWidget(m_dayRow);
    layout->addWidget(m_classRow);
    layout->addWidget(m_subjectRow);
    layout->addSpacing(15);
    m_textView = new QTextEdit(this);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setProperty("tag", 2000);
    m_textView->setFixedHeight(140);
    m_textView->setPlaceholderText(placeholder());
    m_textView->setStyleSheet(
        QStringLiteral("background: white; border: none; font-size: 15px; padding: 8px;"));
    if (m_detailsModel) {
        m_textView->setPlainText(m_detailsModel->context);
    }
    // The screen keeps it above the keyboard and refuses emoji in it.
    setDelegateOfTextView(m_textView);
    layout->addWidget(m_textView);
    auto* band = new QWidget(this);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(15, 5, 10, 5);
    auto* limit = new QLabel(QStringLiteral("最多输入400字"), band);
    limit->setStyleSheet(QStringLiteral("color: rgb(128,128,128);"));
    auto* camera = new QPushButton(QStringLiteral("添加图片"), band);
    camera->setObjectName(QStringLiteral("cameraButton"));
    bandLayout->addWidget(limit, 1);
    bandLayout->addWidget(camera);
    layout->addWidget(band);
    m_addimage = new PictureStripView(this);
    m_addimage->setObjectName(QStringLiteral("addimage"));
    // Without pictures the strip keeps the room it starts with, also after the last is removed.
    constexpr int kEmptyStrip = 100;
    m_addimage->setMinimumHeight(kEmptyStrip);
    QPointer<HomeworkPublishScreen> self(this);
    m_addimage->setBlockHeight([self](qreal height, const QVariantList&, const QVariantList&) {
        if (self) {
            self->m_addimage->setMinimumHeight(height > 0 ? int(height) : kEmptyStrip);
        }
    });
    connect(camera, &QPushButton::clicked, m_addimage, &PictureStripView::openImagePickerOrCamera);
    layout->addWidget(m_addimage);
    auto* smsBand = new QWidget(this);
    auto* smsLayout = new QHBoxLayout(smsBand);
    smsLayout->setContentsMargins(15, 5, 25, 5);
    m_pushButton = new QCheckBox(QStringLiteral("推送短信"), smsBand);
    m_pushButton->setObjectName(QStringLiteral("pushButton"));
    m_pushButton->setChecked(m_detailsModel && m_detailsModel->mes.toInt() != 0);
    auto* note = new QLabel(QStringLiteral("注：短信内容收不到图片信息"), smsBand);
    note->setStyleSheet(QStringLiteral("color: rgb(246,137,40); font-size: 13px;"));
    smsLayout->addWidget(m_pushButton);
    smsLayout->addWidget(note, 1);
    layout->addWidget(smsBand);
    m_timeRow = row(this, QStringLiteral("timeRow"));
    connect(m_timeRow, &QPushButton::clicked, this, &HomeworkPublishScreen::chooseTime);
    layout->addWidget(m_timeRow);
    layout->addStretch(1);
    refresh();
}

bool HomeworkPublishScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_textView->clearFocus();
            return true;
        }
    }
    return FormScreen::eventFilter(watched, event);
}

void HomeworkPublishScreen::refresh()
{
    if (!m_dayRow) {
        return;
    }
    m_dayRow->setText(m_date);
    m_classRow->setText(m_classNames);
    m_subjectRow->setText(m_subjectNames);
    m_timeRow->setText(m_time);
}

bool HomeworkPublishScreen::panelShown(QWidget* panel) const
{
    return panel && panel->isVisible() && panel->geometry().center().x() < width();
}

void HomeworkPublishScreen::chooseDay()
{
    if (!m_dateView) {
        m_dateView = new MonthGridView(QRect(width(), 0, width(), height()), this);
        m_dateView->setObjectName(QStringLiteral("dateView"));
        m_dateView->setDate(QDate::currentDate());
        m_dateView->setDelegate(this);
        m_dateView->show();
    }
    setUseRightItem(false);
    m_dateView->raise();
    showAnimateWithView(m_dateView, 0);
}

void HomeworkPublishScreen::calendarSelectDate(MonthGridView*, const QString& date)
{
    hideAnimateWithView(m_dateView, 0);
    setRightItemTitle(QStringLiteral("完成"));
    setDate(date);
}

void HomeworkPublishScreen::chooseClasses()
{
    auto* chooser = qobject_cast<ComposeClassChooserScreen*>(Storyboard::instantiate(
        ComposeClassChooserScreen::storyboardName(), ComposeClassChooserScreen::identifier()));
    if (!chooser || !navigationController()) {
        delete chooser;
        return;
    }
    chooser->setClassIDs(m_classids);
    chooser->setDelegate(this);
    navigationController()->pushViewController(chooser, true);
}

void HomeworkPublishScreen::publishHomeworkSelectClass(ComposeClassChooserScreen*,
                                                       const QVariantList&,
                                                       const QString& classNames,
                                                       const QString& classIDs,
                                                       const QList<IndexPath>&)
{
    // The subjects belong to the classes: another set of classes drops them, and the same
    // classes chosen again keep them however the opener wrote their names.
    const bool sameClasses = ClassIdText::sameIds(m_classids, classIDs);
    m_classids = classIDs;
    if (classIDs == QStringLiteral(" ")) {
        // "全部年级" goes out as the teacher's classes by id: loaded now, they are at hand when
        // the homework is sent.
        AllClassesText::explicitIds(classIDs, {}, {});
    }
    if (!sameClasses) {
        m_subjectIDs = QString(QLatin1String(""));
        m_subjectNames = QStringLiteral("请选择科目");
    }
    m_classNames = classNames;
    refresh();
}

void HomeworkPublishScreen::chooseSubjects()
{
    if (m_classids.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("请至少选择一个班级!"));
        return;
    }
    if (!m_subjectView) {
        m_subjectView = new SharedSubjectsView(this);
        m_subjectView->setGeometry(width(), 0, width(), height());
        QPointer<HomeworkPublishScreen> self(this);
        m_subjectView->subjectViewSelect(
            [self](const QList<SubjectModel>&, const QString& names, const QString& ids) {
                if (self) {
                    self->takeSubjects(names, ids);
                }
            });
        m_subjectView->show();
    }
    m_subjectView->setClassids(m_classids);
    m_subjectView->setSubjectString(m_subjectIDs);
    m_subjectView->raise();
    showAnimateWithView(m_subjectView, 0);
}

void HomeworkPublishScreen::takeSubjects(const QString& names, const QString& ids)
{
    if (m_subjectView) {
        hideAnimateWithView(m_subjectView, 0);
    }
    m_subjectNames = names.isEmpty() ? QStringLiteral("选择科目") : names;
    m_subjectIDs = ids;
    refresh();
}

void HomeworkPublishScreen::chooseTime()
{
    if (!m_timeView) {
        m_timeView = new DatePanelView(QRect(0, height(), width(), height()),
                                       QSize(width() - 40, 200), 0, this);
        m_timeView->setObjectName(QStringLiteral("timeView"));
        m_timeView->setUnDismiss(true);
        QPointer<HomeworkPublishScreen> self(this);
        m_timeView->dateWithBlock([self](int action, const QDateTime& picked) {
            if (!self) {
                return;
            }
            self->hideAnimateWithView(self->m_timeView, 1);
            self->setRightItemTitle(QStringLiteral("完成"));
            if (action == 0) {
                self->setTime(Tools::formatDateToTimeString(picked));
            }
        });
    }
    setUseRightItem(false);
    m_timeView->show();
    m_timeView->raise();
    m_timeView->display(true);
    showAnimateWithView(m_timeView, 1);
}

void HomeworkPublishScreen::setUpWriteFlow()
{
    m_flow = new WriteFlow(this);
    m_flow->checkNotice(WriteFlow::Notice::DismissItself)
        .check([this] {
            return m_classids.isEmpty() ? QStringLiteral("请至少选择一个班级") : QString();
        })
        .check([this] {
            return m_subjectIDs.isEmpty() ? QStringLiteral("请至少选择一门课程") : QString();
        })
        .check([this] {
            const QString text = m_textView->toPlainText();
            return WriteFlow::isNoText(text) || text == placeholder() ? placeholder() : QString();
        })
        .check([this] {
            const QDateTime planned = Tools::formatLongDateWithoutSToNSDate(
                QStringLiteral("%1 %2:00").arg(m_date, m_time));
            if (planned.secsTo(Clock::now()) > 200) {
                return QStringLiteral("请选择未来某个时间");
            }
            m_classids = chopCommas(m_classids);
            m_subjectIDs = chopCommas(m_subjectIDs);
            return QString();
        })
        .sensitiveText([this] { return m_textView->toPlainText(); },
                       [this](const QString& text) { m_textView->setPlainText(text); },
                       {QStringLiteral("警告"), QStringLiteral("作业详情中存在敏感字，是否处理？"),
                        QStringLiteral("处理")})
        // Classes, subjects, time and pictures changed after a lost answer keep the form open when
        // that answer lands late, as written text does.
        .formState([this] {
            return QStringList{m_classids,
                               m_subjectIDs,
                               m_dayChosen ? m_date : QString(),
                               m_timeChosen ? m_time : QString(),
                               m_pushButton->isChecked() ? QStringLiteral("1") : QString(),
                               m_addimage ? m_addimage->pictureChoice() : QString()}
                .join(QLatin1Char('\n'));
        })
        // The homework is what the service is asked to hold, in the terms the compose screen
        // gives the same homework: one homework, whichever of them asks.
        .recordFrom([this] {
            if (!m_textView || !m_pushButton) {
                return QString();
            }
            return HomeworkRequests::recordOf(
                publishContextFor(chopCommas(m_classids),
                                  m_addimage ? m_addimage->serverAddresses() : QStringList()),
                planned());
        })
        .pictures([this] { return takePictures(); })
        .write([this](const UploadedPictures& pictures, WriteBlock done) {
            writeHomework(pictures, std::move(done));
        })
        // A change names its homework as its delete and the homework list's change do: pressed
        // again, or on this screen opened again, it waits until the service has ended the
        // earlier one, which would otherwise land last and undo it.
        .writesTo([this] { return subject(); })
        .onDone([this](const WriteResult&) {
            if (m_delegate && m_delegateObject) {
                // A homework an earlier press of this form made is new to the day.
                m_delegate->PublishHomeworkDidFinish(
                    this, m_isModifyHomework && !m_madeHere ? 0 : 1, m_date);
            }
            NotificationCenter::defaultCenter().postNotification(
                HomeworkDayScreen::changedNotification());
            dismiss();
        });
    // Back asks first: a press waiting for an earlier write is dropped only when the teacher
    // really leaves.
    WriteFlowBinding::bind(m_flow, this, {}, {}, WriteFlowBinding::Back::Asks);
}

QList<QImage> HomeworkPublishScreen::takePictures()
{
    // A picture the homework already has keeps its address, whether its thumbnail has loaded
    // or not (a failed one shows a placeholder that must not be sent); only the pictures added
    // here are uploaded.
    m_keptAddresses = m_addimage ? m_addimage->serverAddresses() : QStringList();
    const QVariantList entries = m_addimage ? m_addimage->imageArray() : QVariantList();
    QList<QImage> added;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (m_keptAddresses.value(i).isEmpty() && entries.at(i).typeId() == QMetaType::QImage) {
            added.append(entries.at(i).value<QImage>());
        }
    }
    return added;
}

QStringList HomeworkPublishScreen::pictureAddresses(const UploadedPictures& uploaded) const
{
    QStringList addresses;
    qsizetype next = 0;
    for (const QString& kept : m_keptAddresses) {
        if (!kept.isEmpty()) {
            addresses.append(kept);
        } else if (next < uploaded.urls.size()) {
            addresses.append(uploaded.urls.at(next++));
        }
    }
    while (next < uploaded.urls.size()) {
        addresses.append(uploaded.urls.at(next++));
    }
    return addresses;
}

void HomeworkPublishScreen::pressProcess()
{
    // "全部年级" goes out as the teacher's classes by id. A press made before they have loaded
    // waits for them: the write it makes is then known, and taken whole, as it is pressed.
    AllClassesText::whenIdsAtHand(m_classids, this, [this] { m_flow->submit(); });
}

QString HomeworkPublishScreen::planTime() const
{
    return QStringLiteral("%1 %2").arg(m_date, m_time);
}

RecordSearch::Planned HomeworkPublishScreen::planned() const
{
    if (m_timeChosen) {
        return RecordSearch::Planned::Chosen;
    }
    return m_dayChosen ? RecordSearch::Planned::DayChosen : RecordSearch::Planned::Now;
}

QString HomeworkPublishScreen::subject() const
{
    return m_isModifyHomework ? WriteSubject::of(QStringLiteral("homework"), m_homework_ID)
                              : QString();
}

bool HomeworkPublishScreen::mayBeOnService() const
{
    // A late answer that came tells what is known; only one still missing leaves it open.
    return m_flow->isLastOutcomeUnknown() || m_flow->isUnsettled();
}

void HomeworkPublishScreen::writeHomework(const UploadedPictures& pictures, WriteBlock done)
{
    // "全部年级" in the class chooser gives " ", which names no class to the service: the
    // homework goes to the teacher's classes by their ids, and the choice stays as it was.
    QPointer<HomeworkPublishScreen> self(this);
    const QString failed =
        m_isModifyHomework ? QStringLiteral("作业修改失败") : QStringLiteral("作业布置失败");
    // Answered at once, within the write flow's send: the press waited for the classes
    // (pressProcess).
    auto withinSend = std::make_shared<bool>(true);
    AllClassesText::explicitIds(
        m_classids,
        [self, pictures, done, withinSend, failed](const QString& ids) {
            if (!self) {
                return;
            }
            if (!*withinSend) {
                // The classes were gone by the time the write went (the session changed):
                // sent now, the homework would go outside the write that stands for it, which
                // the same homework pressed again waits for. Nothing went.
                done(WriteResult::refused(failed));
                return;
            }
            const QVariantMap context =
                self->publishContextFor(chopCommas(ids), self->pictureAddresses(pictures));
            if (context.isEmpty()) {
                done(WriteResult::refused());
                return;
            }
            HomeworkRequests::publishContextWith(self, self->m_isModifyHomework, context, done);
        },
        [self, done, failed](const Error&) {
            if (self) {
                done(WriteResult::refused(failed));
            }
        });
    *withinSend = false;
}

QVariantMap HomeworkPublishScreen::publishContextFor(const QString& classIds,
                                                     const QStringList& addresses) const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (!identity) {
        return {};
    }
    QString imageUrls(QLatin1String(""));
    for (const QString& address : addresses) {
        imageUrls += address + QLatin1Char(',');
    }
    QVariantMap context{{QStringLiteral("context"), m_textView->toPlainText()},
                        {QStringLiteral("uid_send"), identity->uid()},
                        {QStringLiteral("school_id"), identity->school_id()},
                        {QStringLiteral("class_ids"), classIds},
                        {QStringLiteral("study_ids"), m_subjectIDs},
                        {QStringLiteral("mes"), m_pushButton->isChecked() ? 1 : 0},
                        {QStringLiteral("plan_time"), planTime()},
                        {QStringLiteral("pic_mes"), int(addresses.size())},
                        {QStringLiteral("mes_pic"), imageUrls},
                        {QStringLiteral("source"), 1}};
    if (m_isModifyHomework) {
        context.insert(QStringLiteral("id"), m_homework_ID);
        context.insert(QStringLiteral("send_type"), identity->user_type());
    } else {
        const QVariantMap made = HomeworkRequests::publishContext(
            false, QString(), QString(), QString(), QString(), false, QString(), QString());
        context.insert(QStringLiteral("tempid"), made.value(QStringLiteral("tempid")));
        context.insert(QStringLiteral("audit_mes"), 1);
        context.insert(QStringLiteral("user_type"), identity->user_type());
    }
    if (!m_timeChosen) {
        // The time the form opened at tells this homework from none.
        RequestCapture::madeAnew(QStringLiteral("plan_time"));
    }
    return context;
}

void HomeworkPublishScreen::networkWithDetails()
{
    QPointer<HomeworkPublishScreen> self(this);
    HomeworkRequests::homeworkForChange(
        this, m_homework_ID, [self](const Result<HomeworkDetailsModel>& result) {
            if (!self || !result.value) {
                return;
            }
            const HomeworkDetailsModel& m = *result.value;
            self->m_detailsModel = m;
            self->m_classids = m.class_ids;
            self->m_subjectIDs = m.study_ids;
            if (!m.study_names.isEmpty()) {
                self->m_subjectNames = chopCommas(m.study_names);
            }
            if (self->m_textView) {
                self->m_textView->setPlainText(m.context);
                self->m_pushButton->setChecked(m.mes.toInt() != 0);
            }
            if (!m.mes_pic.isEmpty() && self->m_addimage) {
                self->m_addimage->setImageNames(m.mes_pic);
            }
            // A homework still planned for later keeps its day and time through a change of its
            // text; one whose time has passed goes out now.
            const QDateTime planned = EditPlanTime::startingTime(m.plan_time, Clock::now());
            self->m_date = Tools::formatDateToNSString(planned);
            self->m_time = Tools::formatDateToTimeString(planned);
            self->m_dayChosen = true;
            self->m_timeChosen = true;
            // Every stored class is named, one of a short id ("101") too: a row that read
            // "选择班级" would lose the subjects when the same class is chosen again.
            if (!ClassIdText::ids(m.class_ids).isEmpty()) {
                ComposeClassChooserScreen::returnClassNamesWithClassIDs(
                    self, m.class_ids, [self](const QString& n) {
                        if (self) {
                            self->m_classNames = n;
                            self->refresh();
                        }
                    });
            }
            self->refresh();
        });
}

void HomeworkPublishScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == rightBtnItem()) {
        if (panelShown(m_subjectView)) {
            m_subjectView->didFinish();
            return;
        }
        pressProcess();
        return;
    }
    if (panelShown(m_subjectView)) {
        hideAnimateWithView(m_subjectView, 0);
        return;
    }
    if (panelShown(m_dateView)) {
        hideAnimateWithView(m_dateView, 0);
        setRightItemTitle(QStringLiteral("完成"));
        return;
    }
    if (m_timeView && m_timeView->isVisible() && m_timeView->opacity() > 0 &&
        m_timeView->geometry().center().y() < height()) {
        hideAnimateWithView(m_timeView, 1);
        setRightItemTitle(QStringLiteral("完成"));
        return;
    }
    PublishLeaveQuestion::askAboutForm(
        this, m_flow, [this] { return mayBeOnService(); },
        [this] {
            m_flow->abandon();
            dismiss();
        });
}
