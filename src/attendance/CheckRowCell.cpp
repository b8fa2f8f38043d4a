/*
 * Shows a check box, a text and a separator line, placed by hand in layoutSubviews. Rows are
 * reused through detailCellWithTableView, so the caller has to fill each one again: setStatus sets
 * text and tick from a class, and setDetailTime sets the text alone.
 */
#include "attendance/CheckRowCell.h"

#include "attendance/AttendancePictures.h"
#include "platform/TableView.h"
#include "session/ClassLabel.h"

namespace
{
// The constructor, the registration and the dequeue share this identifier and must agree on it.
const QString kReuse = QStringLiteral("detailCell");
} // namespace

CheckRowCell::CheckRowCell(QWidget* parent)
    : TableViewCell(kReuse, Style::Default, parent), m_checkBtn(new Button(contentView())),
      m_detailLabel(new QLabel(contentView())), m_lineImage(new QWidget(contentView()))
{
    m_checkBtn->setObjectName(QStringLiteral("checkBtn"));
    m_checkBtn->setImage(AttendancePictures::checkBox(false), Button::ControlState::Normal);
    m_checkBtn->setImage(AttendancePictures::checkBox(true), Button::ControlState::Selected);
    // The whole row is the touch target; the box only shows the state.
    m_checkBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_checkBtn->setFocusPolicy(Qt::NoFocus);
    m_detailLabel->setObjectName(QStringLiteral("detailLabel"));
    m_detailLabel->setStyleSheet(QStringLiteral("color: rgb(56, 56, 56);"));
    m_detailLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lineImage->setObjectName(QStringLiteral("lineImage"));
    m_lineImage->setStyleSheet(QStringLiteral("background: rgb(206, 206, 206);"));
    setSeparatorVisible(false);
}

CheckRowCell* CheckRowCell::detailCellWithTableView(TableView* tableView)
{
    tableView->registerCell(kReuse, [] { return new CheckRowCell(); });
    // The cast relies on the factory above, which builds a CheckRowCell for this identifier.
    return static_cast<CheckRowCell*>(tableView->dequeueReusableCell(kReuse));
}

// A null class is kept as the status, but the text and tick of the previous use stay on the row.
void CheckRowCell::setStatus(std::shared_ptr<DetailClassModel> status)
{
    m_status = std::move(status);
    if (!m_status) {
        return;
    }
    m_detailLabel->setText(ClassLabel::of(m_status->grade_name(), m_status->class_name()));
    m_checkBtn->setSelected(m_status->isChoose());
}

void CheckRowCell::setDetailTime(const QString& text)
{
    m_detailTime = text;
    m_detailLabel->setText(text);
}

void CheckRowCell::setMargin(int margin)
{
    // The margin enters into all three positions, so the row is laid out again at once.
    m_margin = margin;
    layoutSubviews();
}

void CheckRowCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_checkBtn->setGeometry(m_margin + 15, (h - 28) / 2, 18, 28);
    // right() is the last pixel inside the box, hence the + 1. With margin 0 the box covers x 15
    // to 32 and the text starts at 48; with margin 20 the text starts at 68.
    const int labelX = m_checkBtn->geometry().right() + 1 + 15;
    // The width is held at 0 or more, as a row narrower than 66 would give a negative one.
    m_detailLabel->setGeometry(labelX, 3, std::max(0, w - 66), 40);
    m_lineImage->setGeometry(m_margin, h - 1, w, 1);
}
