/*
 * Shows one exam as two lines of text on the left and a publication status on the right. The
 * constructor makes and styles the labels once, showExam fills them for each exam, and
 * layoutSubviews places them from the content view's current size. setGradeModel and
 * ParentExamCell both go through showExam, so the two lists share their texts and colours.
 */
#include "study/ExamResultsCell.h"

#include "ui/Theme.h"

ExamResultsCell::ExamResultsCell(const QString& reuseIdentifier)
    : TableViewCell(reuseIdentifier), m_examNameLbl(new QLabel(contentView())),
      m_examDetailLbl(new QLabel(contentView())), m_statusLbl(new QLabel(contentView()))
{
    m_examNameLbl->setObjectName(QStringLiteral("examNameLbl"));
    m_examDetailLbl->setObjectName(QStringLiteral("examDetailLbl"));
    m_statusLbl->setObjectName(QStringLiteral("statusLbl"));
    QFont name = m_examNameLbl->font();
    name.setPointSize(Theme::kFontTitle);
    m_examNameLbl->setFont(name);
    m_examNameLbl->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
    QFont detail = m_examDetailLbl->font();
    detail.setPointSize(Theme::kFontDetail);
    m_examDetailLbl->setFont(detail);
    m_examDetailLbl->setStyleSheet(QStringLiteral("color: rgb(128,128,128);"));
    m_statusLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void ExamResultsCell::setGradeModel(const ExamEntryModel& model)
{
    showExam(model.name, model.exam_type, model.result_published);
}

void ExamResultsCell::showExam(const QString& name, const QString& type, const QVariant& published)
{
    m_examNameLbl->setText(name);
    m_examDetailLbl->setText(type);
    bool ok = false;
    // toLongLong also returns 0 when the value is absent or unreadable. Testing ok keeps such an
    // exam from being shown as "未发布".
    const qint64 state = published.toLongLong(&ok);
    if (ok && state == 0) {
        m_statusLbl->setText(QStringLiteral("未发布"));
        m_statusLbl->setStyleSheet(QStringLiteral("color: rgb(102,102,102);"));
    } else if (ok && state == 1) {
        m_statusLbl->setText(QStringLiteral("已发布"));
        m_statusLbl->setStyleSheet(QStringLiteral("color: rgb(47,186,204);"));
    }
}

void ExamResultsCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // At a width of 320 the texts run from 15 to 230 and the status from 235 to 305, which leaves
    // a gap of 5 and a right margin of 15.
    m_examNameLbl->setGeometry(15, 8, w - 105, h / 2 - 4);
    m_examDetailLbl->setGeometry(15, h / 2, w - 105, h / 2 - 8);
    m_statusLbl->setGeometry(w - 85, 0, 70, h);
}
