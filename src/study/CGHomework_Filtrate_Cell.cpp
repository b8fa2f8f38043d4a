#include "study/CGHomework_Filtrate_Cell.h"

#include "messages/CGHomework_SelectedSubject_View.h"
#include "platform/ImageNamed.h"
#include "platform/TableView.h"
#include "ui/Theme.h"

#include <QLabel>

CGHomework_Filtrate_Cell::CGHomework_Filtrate_Cell(const QString& identifier, QWidget* parent)
    : TableViewCell(identifier, Style::Default, parent)
{
    setSelectionStyle(SelectionStyle::None);
    if (identifier == subjectIdentifier()) {
        m_subjectView = new CGHomework_SelectedSubject_View(contentView());
        m_subjectView->setObjectName(QStringLiteral("subjectView"));
        setBackgroundColor(Qt::transparent);
    } else {
        m_leftLabel = new QLabel(contentView());
        m_leftLabel->setObjectName(QStringLiteral("leftLabel"));
        QPalette pal = m_leftLabel->palette();
        pal.setColor(QPalette::WindowText, Theme::kTextPrimary);
        m_leftLabel->setPalette(pal);
        m_imageView = new QLabel(contentView());
        m_imageView->setObjectName(QStringLiteral("image_View"));
    }
}

CGHomework_Filtrate_Cell*
CGHomework_Filtrate_Cell::homeworkFiltrateCellWithTableView(TableView* tableView,
                                                            const QString& identifier)
{
    if (tableView) {
        if (auto* cell = qobject_cast<CGHomework_Filtrate_Cell*>(
                tableView->dequeueReusableCell(identifier))) {
            return cell;
        }
    }
    return new CGHomework_Filtrate_Cell(identifier);
}

void CGHomework_Filtrate_Cell::setLeftLabelText(const QString& text)
{
    if (m_leftLabel) {
        m_leftLabel->setText(text);
    }
}

void CGHomework_Filtrate_Cell::setType(int type)
{
    if (!m_imageView || (type != 100 && type != 200)) {
        return;
    }
    m_type = type;
    const QString name =
        type == 200 ? QStringLiteral("right_GG") : QStringLiteral("Homework_calendar-btn");
    QPixmap picture = imageNamed(name);
    if (picture.isNull()) {
        m_imageView->setText(type == 200 ? QStringLiteral("›") : QStringLiteral("▦"));
    } else {
        m_imageView->setPixmap(picture);
    }
}

void CGHomework_Filtrate_Cell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRect r = contentView()->rect();
    if (m_subjectView) {
        m_subjectView->setGeometry(r);
    }
    if (m_leftLabel) {
        m_leftLabel->setGeometry(15, 0, r.width() - 60, r.height());
        m_imageView->setGeometry(r.width() - 35, (r.height() - 20) / 2, 20, 20);
    }
}
