/*
 * Fills a summary card from one of several kinds of entry. Each model setter shows either a first
 * line with a detail text, or a panel over both that says there is nothing today. The badge is
 * driven separately, by setMainSchoolNotiModel and setBadgeNum. A leave note may be completed
 * later than its setter returns, when the class list has to be requested first.
 */
#include "app/summary/HomeworkCell.h"

#include "messages/ComposeClassChooserScreen.h"
#include "session/BaseUser.h"
#include "session/HomeworkListsHolder.h"

namespace
{
// Used for the badge's size, its mask and its place in resizeEvent; equal sides make the
// elliptical mask a circle.
constexpr int kBadgeSize = 18;
}

// m_noInfoDetailLbl takes m_noInfoView as its parent, so the class must declare the view before
// the label: members are initialised in declaration order.
HomeworkCell::HomeworkCell(QWidget* parent)
    : SummaryCard(parent), m_classNameLbl(makeLabel(QStringLiteral("classNameLbl"))),
      m_homeworkDetailLbl(makeLabel(QStringLiteral("homeworkDetailLbl"))),
      m_cellTitleLbl(makeLabel(QStringLiteral("cellTitleLbl"))), m_noInfoView(new QWidget(this)),
      m_noInfoDetailLbl(new QLabel(m_noInfoView)), m_badgeBtn(new Button(this))
{
    m_noInfoView->setObjectName(QStringLiteral("noInfoView"));
    m_noInfoDetailLbl->setObjectName(QStringLiteral("noInfoDetailLbl"));
    m_noInfoDetailLbl->setAlignment(Qt::AlignCenter);
    m_noInfoDetailLbl->setStyleSheet(QStringLiteral("color: rgb(170, 170, 170);"));
    m_classNameLbl->setStyleSheet(QStringLiteral("color: rgb(51, 51, 51);"));
    m_homeworkDetailLbl->setWordWrap(true);
    m_homeworkDetailLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_cellTitleLbl->hide();
    m_badgeBtn->setObjectName(QStringLiteral("badgeBtn"));
    m_badgeBtn->setFixedSize(kBadgeSize, kBadgeSize);
    m_badgeBtn->setMask(QRegion(0, 0, kBadgeSize, kBadgeSize, QRegion::Ellipse));
    m_badgeBtn->setTitleColor(Qt::white);
    m_badgeBtn->setAutoFillBackground(true);
    QPalette pal = m_badgeBtn->palette();
    // Both roles are red, so the filled background is red whichever of the two the button uses for
    // it.
    pal.setColor(QPalette::Button, Qt::red);
    pal.setColor(QPalette::Window, Qt::red);
    m_badgeBtn->setPalette(pal);
    m_badgeBtn->hide();
    m_noInfoView->hide();
}

void HomeworkCell::resizeEvent(QResizeEvent* event)
{
    SummaryCard::resizeEvent(event);
    const int w = width();
    iconImg()->setGeometry(10, 9, 18, 18);
    // The title stops 10 pixels short of the badge: at w = 320 it spans 34 to 284 and the badge
    // 294 to 312.
    titleLbl()->setGeometry(34, 6, w - 70, 24);
    m_badgeBtn->move(w - kBadgeSize - 8, 8);
    m_classNameLbl->setGeometry(10, 34, w - 20, 18);
    m_homeworkDetailLbl->setGeometry(10, 54, w - 20, height() - 60);
    // The panel starts below the title row, so it covers the class and detail labels but leaves
    // the icon, title and badge in view.
    m_noInfoView->setGeometry(0, 32, w, height() - 32);
    // Relative to the panel, not the card. The label is 8 pixels shorter than the panel, so its
    // centred text sits 4 pixels above the panel's middle.
    m_noInfoDetailLbl->setGeometry(0, 0, w, height() - 40);
}

void HomeworkCell::showNoInfo(const QString& text, bool clearWithEmpty)
{
    m_noInfoView->show();
    // The panel is a sibling of the labels it covers, so it has to be on top of them in the
    // stacking order.
    m_noInfoView->raise();
    m_noInfoDetailLbl->setText(text);
    m_classNameLbl->setText(QString(QLatin1String("")));
    if (clearWithEmpty) {
        m_homeworkDetailLbl->setText(QString(QLatin1String("")));
    } else {
        m_homeworkDetailLbl->clear();
    }
}

void HomeworkCell::showInfo(const QString& first, const QString& detail)
{
    m_noInfoView->hide();
    m_classNameLbl->setText(first);
    m_homeworkDetailLbl->setText(detail);
    m_noInfoDetailLbl->setText(QString(QLatin1String("")));
}

void HomeworkCell::setMainHomeworkModel(std::optional<HomeworkSummaryModel> model)
{
    if (model) {
        showInfo(model->study_name(), model->context);
    } else {
        showNoInfo(QStringLiteral("今天暂无家庭作业"), false);
        m_classNameLbl->clear();
    }
}

void HomeworkCell::setMainSchoolNotiModel(const std::optional<LatestNoticeModel>& model)
{
    // No model counts as 0 records, which hides the badge and resets its title.
    const int n = model ? model->record_count.toInt() : 0;
    if (n != 0) {
        m_badgeBtn->show();
    } else {
        m_badgeBtn->hide();
        m_badgeBtn->setTitle(QString::number(0));
    }
    // Only a null context counts as no notice here; one that is empty but not null is still shown
    // with its title.
    if (!model || model->context.isNull()) {
        showNoInfo(QStringLiteral("今天暂无学校通知"), false);
        return;
    }
    showInfo(model->title, model->context);
    m_badgeBtn->setTitle(QString::number(n));
}

void HomeworkCell::setMainMessageModel(const std::optional<LatestMessageModel>& model)
{
    if (model) {
        showInfo(model->title, model->context);
    } else {
        showNoInfo(QStringLiteral("今天暂无站内信"), false);
    }
}

void HomeworkCell::setLeaveNoteModel(const std::optional<LeaveNoteModel>& model)
{
    if (!model) {
        showNoInfo(QStringLiteral("今天暂无请假条"), true);
        return;
    }
    // The name alone is the fallback: it stays when the user type is missing or is neither 0 nor
    // 1, and when no class matches.
    m_classNameLbl->setText(model->student_name);
    const auto identity = BaseUser::shareInstance().userIdentity();
    const int userType = identity ? identity->user_type().toInt() : -1;
    // The isValid test matters for type 0 below: an invalid type also converts to 0 and would
    // otherwise take that branch.
    if (identity && identity->user_type().isValid() && userType == 1) {
        QString text = QStringLiteral("%1 %2%3").arg(model->student_name, identity->grade_name(),
                                                     identity->class_name());
        // The suffix is added only if the character is nowhere in the whole text, the student's
        // name included: a class name "2" becomes "2班", while "2班" stays as it is.
        if (!text.contains(QStringLiteral("班"))) {
            text += QStringLiteral("班");
        }
        m_classNameLbl->setText(text);
    } else if (identity && identity->user_type().isValid() && userType == 0) {
        if (const auto groups = HomeworkListsHolder::shareInstance().allClass()) {
            applyLeaveClass(model->student_name, model->class_id, *groups);
        } else {
            // Copies for the callback, because model is a reference that need not outlive this
            // call. Until the groups arrive the label shows the bare name.
            const QString name = model->student_name;
            const int classId = model->class_id;
            ComposeClassChooserScreen::networkBlackDatasource(
                this, [this, name, classId](const QVariantList& groups) {
                    applyLeaveClass(name, classId, groups);
                });
        }
    }
    m_noInfoView->hide();
    m_homeworkDetailLbl->setText(QStringLiteral("请假原因：\n%1").arg(model->remark));
    m_noInfoDetailLbl->setText(QString(QLatin1String("")));
}

void HomeworkCell::applyLeaveClass(const QString& studentName, int classId,
                                   const QVariantList& groups)
{
    // Walks every class of every group without stopping at a match, so if an id occurs twice the
    // last entry decides the text. With no match the label is left alone.
    for (const QVariant& group : groups) {
        for (const QVariant& entry : group.toMap().value(QStringLiteral("group")).toList()) {
            const QVariantMap c = entry.toMap();
            if (c.value(QStringLiteral("class_id")).toInt() == classId) {
                // The three-argument form of arg substitutes in one pass, so a "%2" inside a name
                // is not taken for a placeholder.
                m_classNameLbl->setText(QStringLiteral("%1 %2%3").arg(
                    studentName, c.value(QStringLiteral("grade_name")).toString(),
                    c.value(QStringLiteral("class_name")).toString()));
            }
        }
    }
}

void HomeworkCell::setTeacherHomeworkModel(const std::optional<TeacherLatestHomeworkModel>& model)
{
    // Unlike the school notice, an empty context counts as no homework even when it is not null.
    if (!model || model->context.isEmpty()) {
        showNoInfo(QStringLiteral("今天暂无作业"), true);
        return;
    }
    m_noInfoView->hide();
    m_classNameLbl->setText(model->study_name);
    m_homeworkDetailLbl->setText(model->context);
}

void HomeworkCell::setBadgeNum(int number)
{
    // The badge is shared with setMainSchoolNotiModel, so the later of the two calls decides: 3
    // shows it with the title "3", 0 hides it.
    m_badgeBtn->setVisible(number != 0);
    if (number <= 9) {
        m_badgeBtn->setTitle(QString::number(number));
    }
}
