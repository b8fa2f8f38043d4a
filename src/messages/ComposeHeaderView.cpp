/*
 * Builds the title line and the content field and screens typed changes before handing them to the
 * registered block. For both fields the last accepted text is kept, and a refused edit is undone
 * by putting that text back. The setters renew the accepted text too, without checking it. The
 * title listens to textEdited, which setText does not raise; the content listens to textChanged,
 * which setPlainText does raise, so m_settingContext marks the changes made by the code itself.
 */
#include "messages/ComposeHeaderView.h"

#include "common/Tools.h"
#include "ui/PlaceholderTextView.h"
#include "uicore/AlertPresenter.h"

#include <QLineEdit>
#include <QVBoxLayout>

ComposeHeaderView::ComposeHeaderView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PulishHeaderView"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 5);
    layout->setSpacing(0);
    m_titleTextField = new QLineEdit(this);
    m_titleTextField->setObjectName(QStringLiteral("titleTextField"));
    m_titleTextField->setFixedHeight(44);
    m_titleTextField->setFrame(false);
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgb(230,230,230);"));
    m_contextTextView = new PlaceholderTextView(this);
    m_contextTextView->setObjectName(QStringLiteral("contextTextView"));
    m_contextTextView->setFrameShape(QFrame::NoFrame);
    m_contextTextView->setAcceptRichText(false);
    layout->addWidget(m_titleTextField);
    layout->addWidget(line);
    // The stretch gives the content what is left of the height: 210 less margins of 5 and 5, 44
    // for the title and 1 for the line is 155.
    layout->addWidget(m_contextTextView, 1);

    connect(m_titleTextField, &QLineEdit::textEdited, this, &ComposeHeaderView::titleEdited);
    connect(m_titleTextField, &QLineEdit::returnPressed, m_titleTextField, &QWidget::clearFocus);
    // Ending the edit reports the title once more, so the block may get the same text twice.
    connect(m_titleTextField, &QLineEdit::editingFinished, this,
            [this] { report(0, m_titleTextField->text()); });
    connect(m_contextTextView, &QTextEdit::textChanged, this, &ComposeHeaderView::contextChanged);
}

void ComposeHeaderView::setType(int type)
{
    m_type = type;
    switch (type) {
    case 0:
        m_titleTextField->setPlaceholderText(QStringLiteral("请输入活动标题"));
        m_contextTextView->setPlacehoder(QStringLiteral("请输入活动内容"));
        break;
    case 1:
        m_titleTextField->setText(QStringLiteral("作业内容："));
        m_titleTextField->setReadOnly(true);
        m_titleTextField->setFocusPolicy(Qt::NoFocus);
        m_contextTextView->setPlacehoder(QStringLiteral("请输入作业内容"));
        break;
    case 2:
        m_titleTextField->setPlaceholderText(QStringLiteral("请输入通知标题"));
        m_contextTextView->setPlacehoder(QStringLiteral("请输入通知内容"));
        break;
    default:
        break;
    }
    m_shownTitle = m_titleTextField->text();
}

void ComposeHeaderView::setTitle(const QString& title)
{
    // Typing does not change m_title, so title() returns the last text set here and not what the
    // user has written since.
    m_title = title;
    m_titleTextField->setText(title);
    m_shownTitle = title;
}

void ComposeHeaderView::setContext(const QString& context)
{
    m_context = context;
    m_settingContext = true;
    m_contextTextView->setPlainText(context);
    m_settingContext = false;
    m_shownContext = context;
}

void ComposeHeaderView::showEvent(QShowEvent* event)
{
    // A title set after the type (the compose screen's stored one, a placeholder in homework
    // mode) is never shown.
    if (m_type == 1) {
        m_titleTextField->setText(QStringLiteral("作业内容："));
        m_shownTitle = m_titleTextField->text();
    }
    QWidget::showEvent(event);
}

void ComposeHeaderView::titleEdited(const QString& text)
{
    // Despite its name, the helper must answer true for the text to be accepted.
    if (!Tools::stringContainsEmoji(text)) {
        m_titleTextField->setText(m_shownTitle);
        return;
    }
    // A title of 40 passes and one of 41 does not; size() counts UTF-16 units, so a character
    // outside the basic plane counts as two.
    if (text.size() > kTitleLimit) {
        // A change past the limit is refused whole, a paste included.
        m_titleTextField->setText(m_shownTitle);
        AlertPresenter::shareInstance().showMessage(QStringLiteral("标题不能超过40个字"),
                                                    QStringLiteral("确定"));
        return;
    }
    m_shownTitle = text;
    report(0, text);
}

void ComposeHeaderView::contextChanged()
{
    if (m_settingContext) {
        return;
    }
    const QString text = m_contextTextView->toPlainText();
    // setPlainText leaves the cursor at the start of the text, so it is moved to the end for the
    // user to write on.
    auto restore = [this] {
        m_settingContext = true;
        m_contextTextView->setPlainText(m_shownContext);
        QTextCursor cursor = m_contextTextView->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_contextTextView->setTextCursor(cursor);
        m_settingContext = false;
    };
    if (!Tools::stringContainsEmoji(text)) {
        restore();
        return;
    }
    const bool grew = text.size() > m_shownContext.size();
    // With 399 allowed, a text of exactly 400 is refused however it came about, and a longer one
    // when it grew. A longer text that shrank, say one of 500 set by the screen and cut to 450,
    // gets past here and is shortened to 399 below.
    if (text.size() == kContextLimit + 1 || (text.size() > kContextLimit && grew)) {
        restore();
        AlertPresenter::shareInstance().showMessage(QStringLiteral("内容不能超过400个字"),
                                                    QStringLiteral("确定"));
        return;
    }
    QString accepted = text;
    if (accepted.size() > kContextLimit) {
        accepted.truncate(kContextLimit);
        // restore writes m_shownContext into the field, so the shortened text has to be stored
        // there first.
        m_shownContext = accepted;
        restore();
    }
    m_shownContext = accepted;
    report(1, accepted);
}

void ComposeHeaderView::report(int kind, const QString& text)
{
    if (m_block) {
        m_block(kind, text);
    }
}
