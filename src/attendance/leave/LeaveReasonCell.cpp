/*
 * Keeps typed reasons within kMaxLength in two stages and reports the resulting text. The event
 * filter judges input before the text view takes it and swallows what is refused; textChanged then
 * cuts whatever still got in too long. Text set by the code itself is changed under m_cutting, so
 * the signal it raises neither warns nor reports.
 */
#include "attendance/leave/LeaveReasonCell.h"

#include "platform/TableView.h"
#include "ui/PlaceholderTextView.h"
#include "ui/TextInputGuard.h"
#include "uicore/AlertPresenter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextCursor>

LeaveReasonCell::LeaveReasonCell(QWidget* parent)
    : TableViewCell(identifier(), Style::Default, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_jdTextView = new PlaceholderTextView(contentView());
    m_jdTextView->setObjectName(QStringLiteral("jdTextView"));
    QFont font = m_jdTextView->font();
    font.setPixelSize(15);
    m_jdTextView->setFont(font);
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(10, 5, 10, 5);
    layout->addWidget(m_jdTextView);
    m_jdTextView->installEventFilter(this);
    connect(m_jdTextView, &QTextEdit::textChanged, this, [this] { textChanged(); });
}

LeaveReasonCell* LeaveReasonCell::writeAskForLeaveCellWithTableView(TableView* tableView)
{
    if (auto* cell = qobject_cast<LeaveReasonCell*>(tableView->dequeueReusableCell(identifier()))) {
        return cell;
    }
    return new LeaveReasonCell;
}

void LeaveReasonCell::showText(const QString& text)
{
    // Setting the same text again would send the cursor back to the start while the user types.
    if (m_jdTextView->toPlainText() == text) {
        return;
    }
    // setText emits textChanged at once, so the flag must be up around it; otherwise a longer
    // stored reason would be cut and reported as typed.
    m_cutting = true;
    m_jdTextView->setText(text);
    m_cutting = false;
}

void LeaveReasonCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // A queued cell must not report to the form row it served before, so the next user sets the
    // block again.
    m_textLength = {};
}

bool LeaveReasonCell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_jdTextView) {
        return TableViewCell::eventFilter(watched, event);
    }
    const bool deletion = event->type() == QEvent::KeyPress &&
                          (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace ||
                           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete);
    const std::optional<QString> text = TextInputGuard::insertedText(m_jdTextView, event);
    if (!text && !deletion) {
        return false;
    }
    // Every change, deletions too, waits while the emoji keyboard is up.
    if (!TextInputGuard::allowsInput(text.value_or(QString()))) {
        return true;
    }
    if (text) {
        int location = 0;
        int length = 0;
        TextInputGuard::replacedRange(m_jdTextView, &location, &length);
        // The selection that the input replaces is taken off first: with 100 characters and 3
        // selected, 3 new ones fit and 4 are refused.
        if (m_jdTextView->toPlainText().size() - length + text->size() > kMaxLength) {
            showTooLong();
            return true;
        }
    }
    return false;
}

void LeaveReasonCell::textChanged()
{
    if (m_cutting) {
        return;
    }
    QString text = m_jdTextView->toPlainText();
    if (text.size() > kMaxLength) {
        // Pasted or composed text can pass the key check: keep the first 100.
        showTooLong();
        text = text.left(kMaxLength);
        m_cutting = true;
        m_jdTextView->setText(text);
        // setText leaves the cursor at the start; this lets typing go on after the kept text.
        m_jdTextView->moveCursor(QTextCursor::End);
        m_cutting = false;
    }
    if (m_textLength) {
        // Runs after the cut, so at most 100 characters are handed on, and once, since the cut's
        // own signal returned early above.
        m_textLength(text);
    }
}

void LeaveReasonCell::showTooLong()
{
    // The 100 in this message is written out and has to be changed together with kMaxLength.
    AlertPresenter::shareInstance().showMessage(QStringLiteral("请假原因不能超过100个字"),
                                                QStringLiteral("确定"));
}
