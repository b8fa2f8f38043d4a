#include "location/fence/FenceClassCell.h"

#include "messages/ContactsClassInfoModel.h"
#include "ui/Theme.h"

#include <QLabel>

FenceClassCell::FenceClassCell(const QString& reuseIdentifier) : TableViewCell(reuseIdentifier)
{
    m_classNameLbl = new QLabel(contentView());
    m_classNameLbl->setObjectName(QStringLiteral("classNameLbl"));
    m_classNameLbl->setTextFormat(Qt::PlainText);
    QFont font = m_classNameLbl->font();
    font.setPixelSize(Theme::kFontBody);
    m_classNameLbl->setFont(font);
}

void FenceClassCell::setModel(const ContactsClassInfoModel& model)
{
    m_classNameLbl->setText(model.real_name());
}

void FenceClassCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_classNameLbl->setGeometry(15, 0, contentView()->width() - 30, contentView()->height());
}
