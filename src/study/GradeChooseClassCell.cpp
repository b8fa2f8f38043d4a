/*
 * Fills and lays out one class row: the name on the left half, the number of students who sat the
 * exam on the right, with a disclosure arrow.
 */
#include "study/GradeChooseClassCell.h"

GradeChooseClassCell::GradeChooseClassCell()
    : TableViewCell(QStringLiteral("gradeChooseClassCell")), m_classLbl(new QLabel(contentView())),
      m_realPersonNumberLbl(new QLabel(contentView()))
{
    m_classLbl->setObjectName(QStringLiteral("classLbl"));
    m_realPersonNumberLbl->setObjectName(QStringLiteral("realPersonNumberLbl"));
    m_realPersonNumberLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_realPersonNumberLbl->setStyleSheet(QStringLiteral("color: rgb(102,102,102);"));
    setAccessoryType(Accessory::DisclosureIndicator);
}

void GradeChooseClassCell::setTeacherGradeStatisticsModel(const TeacherGradeStatistics& model)
{
    m_classLbl->setText(model.class_name);
    // A class without the figure reads 0 rather than a blank after the colon.
    m_realPersonNumberLbl->setText(
        QStringLiteral("实际参考人数：%1")
            .arg(ReplyValue::decimalText(model.realPersonNum.isValid() ? model.realPersonNum
                                                                       : QVariant(0))));
}

// Positions follow the content view's current width. At 320 the name spans 15 to 160 and the count
// 160 to 310, leaving margins of 15 and 10. The base class runs first, so that the content view is
// read after its layout.
void GradeChooseClassCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_classLbl->setGeometry(15, 0, w / 2 - 15, h);
    m_realPersonNumberLbl->setGeometry(w / 2, 0, w / 2 - 10, h);
}
