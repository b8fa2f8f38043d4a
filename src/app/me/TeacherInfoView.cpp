#include "app/me/TeacherInfoView.h"

#include <QVBoxLayout>

namespace
{
QLabel* headerLine(QWidget* parent, const QString& name, int pixelSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}
} // namespace

TeacherInfoView::TeacherInfoView(QWidget* parent)
    : QWidget(parent), m_schoolLbl(headerLine(this, QStringLiteral("schoolLbl"), 16, true)),
      m_userNameLbl(headerLine(this, QStringLiteral("teacherOrParentUserNameLbl"), 14, false)),
      m_identityLbl(headerLine(this, QStringLiteral("teacherOrParentIdentityLbl"), 14, false))
{
    setObjectName(QStringLiteral("TeacherInfoView"));
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(m_schoolLbl);
    lines->addWidget(m_userNameLbl);
    lines->addWidget(m_identityLbl);
}
