/*
 * Lays out the room and keeper texts beside a contact button, and passes a click on that button to
 * the delegate. A row is taken from the table's queue or newly made; the caller then fills it with
 * setStatus and sets itself as delegate.
 */
#include "attendance/ParentDormitoryRoomCell.h"

#include "platform/TableView.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ParentDormitoryRoomCell::ParentDormitoryRoomCell(QWidget* parent)
    : TableViewCell(QString::fromLatin1(kIdentifier), Style::Default, parent),
      m_dialButton(new QPushButton(QStringLiteral("联系"), contentView())),
      m_dormitoryNumberLabel(new QLabel(contentView())), m_teacherLabel(new QLabel(contentView()))
{
    m_dialButton->setObjectName(QStringLiteral("dialButton"));
    m_dialButton->setFixedSize(64, 30);
    m_dialButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 10px; }")
            .arg(Theme::kButton.name()));
    connect(m_dialButton, &QPushButton::clicked, this, [this] { dialTeacher(); });
    m_dormitoryNumberLabel->setObjectName(QStringLiteral("dormitoryNumberLabel"));
    QFont body = m_dormitoryNumberLabel->font();
    body.setPixelSize(Theme::kFontBody);
    m_dormitoryNumberLabel->setFont(body);
    m_teacherLabel->setObjectName(QStringLiteral("teacherLabel"));
    QPalette gray = m_teacherLabel->palette();
    gray.setColor(QPalette::WindowText, Theme::kTextSecondary);
    m_teacherLabel->setPalette(gray);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_dormitoryNumberLabel);
    texts->addWidget(m_teacherLabel);
    // The stretch of 1 gives the texts all the width that the fixed 64 px button leaves.
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(15, 0, 15, 0);
    row->addLayout(texts, 1);
    row->addWidget(m_dialButton);
}

ParentDormitoryRoomCell*
ParentDormitoryRoomCell::dormitoryRoomCellWithTableView(TableView* tableView)
{
    // The cast gives null both for an empty queue and for a cell of another type, so either case
    // ends in a new cell.
    if (auto* cell = qobject_cast<ParentDormitoryRoomCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(kIdentifier)))) {
        return cell;
    }
    return new ParentDormitoryRoomCell;
}

void ParentDormitoryRoomCell::setStatus(const ChildDormitoryPlaceModel& status)
{
    m_status = status;
    // The two-argument arg fills both places in one pass, so a percent sign in a name is not taken
    // for a place. Names 3 and 201 give 寝室:3栋201; empty names leave just the fixed words.
    m_dormitoryNumberLabel->setText(
        QStringLiteral("寝室:%1栋%2").arg(status.dom_name, status.room_name));
    m_teacherLabel->setText(QStringLiteral("管理员:%1").arg(status.real_name));
}

void ParentDormitoryRoomCell::dialTeacher()
{
    // A cell that was given no delegate ignores the click.
    if (m_delegate) {
        m_delegate->dormitoryRoomCellDidDialButton(this, m_dialButton);
    }
}
