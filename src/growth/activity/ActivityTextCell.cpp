#include "growth/activity/ActivityTextCell.h"

#include "growth/activity/ActivityText.h"
#include "net/RequestPresenter.h"
#include "platform/TableView.h"
#include "ui/PlaceholderTextView.h"
#include "ui/TextInputGuard.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace
{

void tell(const QString& message)
{
    RequestPresenter::current()->showMessage(message, QStringLiteral("确定"));
}

// The input's text once the inserted text replaced its selection.
QString resulting(QWidget* input, const QString& current, const QString& inserted)
{
    int location = 0;
    int length = 0;
    TextInputGuard::replacedRange(input, &location, &length);
    QString text = current;
    text.replace(location, length, inserted);
    return text;
}

} // namespace

ActivityTextCell::ActivityTextCell(QWidget* parent)
    : TableViewCell(identifier(), Style::Default, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_titleTextField = new QLineEdit(contentView());
    m_titleTextField->setObjectName(QStringLiteral("titleTextField"));
    m_titleTextField->setPlaceholderText(QStringLiteral("请输入活动标题"));
    m_titleTextField->setFrame(false);
    m_titleTextField->installEventFilter(this);
    connect(m_titleTextField, &QLineEdit::textChanged, this,
            [this](const QString& text) { titleChanged(text); });
    connect(m_titleTextField, &QLineEdit::editingFinished, this,
            [this] { report(0, m_titleTextField->text()); });
    m_contextTextView = new PlaceholderTextView(contentView());
    m_contextTextView->setObjectName(QStringLiteral("contextTextView"));
    m_contextTextView->setPlacehoder(QStringLiteral("请输入活动详情"));
    m_contextTextView->setPlacehoderColor(QColor(204, 204, 204));
    m_contextTextView->setAcceptRichText(false);
    m_contextTextView->setFrameShape(QFrame::NoFrame);
    m_contextTextView->installEventFilter(this);
    connect(m_contextTextView, &QTextEdit::textChanged, this, [this] { contentChanged(); });
}

// A field that has the focus reports its end of editing while the cell's widgets are being torn
// down, when the cell is no longer whole: nothing it says then reaches the cell.
ActivityTextCell::~ActivityTextCell()
{
    m_titleTextField->disconnect(this);
    m_contextTextView->disconnect(this);
}

ActivityTextCell* ActivityTextCell::pleaseTitleCellWithTableView(TableView* tableView)
{
    if (auto* cell =
            dynamic_cast<ActivityTextCell*>(tableView->dequeueReusableCell(identifier()))) {
        return cell;
    }
    return new ActivityTextCell();
}

void ActivityTextCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (!m_contextTextView) {
        return;
    }
    const QRect r = contentView()->rect();
    m_titleTextField->setGeometry(15, 5, r.width() - 30, 36);
    m_contextTextView->setGeometry(10, 44, r.width() - 20, r.height() - 50);
}

void ActivityTextCell::hiddKeyborad()
{
    m_titleTextField->clearFocus();
    m_contextTextView->clearFocus();
}

void ActivityTextCell::setTexts(const QString& title, const QString& content)
{
    m_filling = true;
    if (m_titleTextField->text() != title) {
        m_titleTextField->setText(title);
    }
    if (m_contextTextView->text() != content) {
        m_contextTextView->setText(content);
    }
    m_acceptedTitle = m_titleTextField->text();
    m_filling = false;
}

void ActivityTextCell::report(int kind, const QString& text)
{
    if (!m_filling && m_block) {
        m_block(kind, text);
    }
}

bool ActivityTextCell::eventFilter(QObject* watched, QEvent* event)
{
    const bool title = watched == m_titleTextField;
    if (!title && watched != m_contextTextView) {
        return TableViewCell::eventFilter(watched, event);
    }
    if (title && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A title never holds a line break: the return key ends its editing.
            m_titleTextField->clearFocus();
            return true;
        }
    }
    const auto inserted = TextInputGuard::insertedText(static_cast<QWidget*>(watched), event);
    if (!inserted) {
        return TableViewCell::eventFilter(watched, event);
    }
    if (!TextInputGuard::allowsInput(*inserted)) {
        return true;
    }
    if (title) {
        const QString next = resulting(m_titleTextField, m_titleTextField->text(), *inserted);
        if (next.size() > ActivityText::kTitleLimit) {
            tell(QStringLiteral("活动标题不能超过40个字"));
            return true;
        }
        return false;
    }
    const QString next = resulting(m_contextTextView, m_contextTextView->text(), *inserted);
    if (next.size() > ActivityText::kContentLimit) {
        tell(QStringLiteral("活动内容不能超过400个字"));
        return true;
    }
    return false;
}

void ActivityTextCell::titleChanged(const QString& text)
{
    if (m_filling) {
        return;
    }
    // Keys are checked before they change the field; a paste from the context menu or a drop
    // changes it first, and is taken back whole when it breaks a rule.
    const bool emoji = TextInputGuard::containsEmoji(text);
    if (emoji || text.size() > ActivityText::kTitleLimit) {
        if (emoji) {
            TextInputGuard::allowsInput(text); // tells why
        } else {
            tell(QStringLiteral("活动标题不能超过40个字"));
        }
        m_filling = true;
        m_titleTextField->setText(m_acceptedTitle);
        m_filling = false;
        return;
    }
    m_acceptedTitle = text;
    report(0, text);
}

void ActivityTextCell::contentChanged()
{
    const QString text = m_contextTextView->text();
    // Text can arrive by ways the key check does not see (an input method's composition).
    const QString cut = ActivityText::cut(text, ActivityText::kContentLimit);
    if (cut != text) {
        m_contextTextView->setText(cut);
        return; // the change of setText reports the cut text
    }
    report(1, text);
}
