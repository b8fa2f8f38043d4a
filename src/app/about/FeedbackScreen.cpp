/*
 * Shows the web host's feedback page over a native form that is kept hidden. viewDidLoad makes the
 * table and registers its cell, then initDataSource hides it and loads the page. The form gets its
 * row only through initUserInterface, which sets the data source; from then on the event filter
 * turns focus changes of the text view into begin and end of editing, which swap the placeholder
 * in and out.
 */
#include "app/about/FeedbackScreen.h"

#include "app/about/AboutWebViews.h"
#include "net/Connector.h"
#include "uicore/AlertPresenter.h"

#include <QEvent>

namespace
{
const QString kCellIdentifier = QStringLiteral("CGOpinionCell");
constexpr int kTextTag = 100;
const QColor kPlaceholderColour(Qt::lightGray);
const QColor kTextColour(Qt::darkGray);

// Changes a copy of the palette, so the view's other colours stay as they are.
void setTextColour(QTextEdit* textView, const QColor& colour)
{
    QPalette pal = textView->palette();
    pal.setColor(QPalette::Text, colour);
    textView->setPalette(pal);
}

class FeedbackFormCell : public TableViewCell
{
public:
    FeedbackFormCell() : TableViewCell(kCellIdentifier)
    {
        m_textView = new QTextEdit(contentView());
        m_textView->setObjectName(QStringLiteral("opinionTextView"));
        m_textView->setProperty("tag", kTextTag);
        // The placeholder is real text in the view, so the code tells an untouched form by
        // comparing with kPlaceholder, and the colour has to change together with the text.
        m_textView->setPlainText(QString::fromUtf8(FeedbackScreen::kPlaceholder));
        setTextColour(m_textView, kPlaceholderColour);
        setSelectionStyle(SelectionStyle::None);
    }
    QTextEdit* textView() const { return m_textView; }

protected:
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        // A content view of 375x150 leaves the text view 355x140, at (10, 5).
        m_textView->setGeometry(contentView()->rect().adjusted(10, 5, -10, -5));
    }

private:
    QTextEdit* m_textView = nullptr;
};
} // namespace

FeedbackScreen::FeedbackScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("CGOpinionViewController"));
    setTitle(QStringLiteral("意见反馈"));
}

QUrl FeedbackScreen::feedbackURL()
{
    return QUrl(Connector::webHost() + QStringLiteral("/Home/Feedback"));
}

void FeedbackScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->registerCell(kCellIdentifier, [] { return new FeedbackFormCell; });
    initDataSource();
}

void FeedbackScreen::initDataSource()
{
    m_tableView->hide();
    m_webView = AboutWebViews::create(this);
    // Without a web engine the method ends here, with the table already hidden.
    if (!m_webView) {
        return;
    }
    QWidget* page = m_webView->widget();
    page->setObjectName(QStringLiteral("feedbackWebView"));
    // The whole content area: the navigation bar is not part of this screen here.
    page->setGeometry(rect());
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    page->show();
    m_webView->loadRequest(feedbackURL(), AboutWebViews::kPlainRequestTimeoutMs);
}

void FeedbackScreen::viewDidAppear(bool animated)
{
    FormScreen::viewDidAppear(animated);
    if (m_webView) {
        // This screen does not follow resizes itself, so the page is fitted again once the screen
        // has its size on appearing.
        m_webView->widget()->setGeometry(rect());
    }
    // Null until the form's row is visible, so the hidden form takes no focus from the page.
    if (QTextEdit* textView = opinionTextView()) {
        textView->setFocus();
    }
}

QTextEdit* FeedbackScreen::opinionTextView() const
{
    if (!m_tableView) {
        return nullptr;
    }
    // Looks among the visible cells only: a table without rows, or with its row scrolled away,
    // gives nullptr.
    for (TableViewCell* cell : m_tableView->visibleCells()) {
        if (auto* opinion = dynamic_cast<FeedbackFormCell*>(cell)) {
            return opinion->textView();
        }
    }
    return nullptr;
}

void FeedbackScreen::initUserInterface()
{
    // Both are set before reloadData, which needs them to ask for the rows.
    m_tableView->setDelegate(this);
    m_tableView->setDataSource(this);
    m_tableView->setTableFooterView(makeTableViewFooterViewWithName(
        QStringLiteral("确认"), QColor::fromRgbF(47 / 255.0, 186 / 255.0, 0.8, 1.0), 40, 20, {}));
    m_tableView->reloadData();
}

int FeedbackScreen::numberOfRows(TableView*, int)
{
    return 1;
}

TableViewCell* FeedbackScreen::cellForRow(TableView* tableView, const IndexPath&)
{
    // The cast holds because kCellIdentifier is registered with a factory that makes
    // FeedbackFormCell and nothing else.
    auto* cell = static_cast<FeedbackFormCell*>(tableView->dequeueReusableCell(kCellIdentifier));
    // A reused cell may already carry this filter; taking it off first keeps it installed once.
    cell->textView()->removeEventFilter(this);
    cell->textView()->installEventFilter(this);
    return cell;
}

int FeedbackScreen::heightForHeader(TableView*, int)
{
    return 15;
}

int FeedbackScreen::heightForRow(TableView*, const IndexPath&)
{
    return 150;
}

bool FeedbackScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* textView = qobject_cast<QTextEdit*>(watched)) {
        if (event->type() == QEvent::FocusIn) {
            textViewDidBeginEditing(textView);
        } else if (event->type() == QEvent::FocusOut) {
            textViewDidEndEditing(textView);
        }
    }
    // The focus events are only watched here; the base class decides whether they go on to the
    // text view.
    return FormScreen::eventFilter(watched, event);
}

void FeedbackScreen::textViewDidBeginEditing(QTextEdit* textView)
{
    // Only the untouched placeholder is cleared, so text typed earlier survives a return to the
    // field. Typing the placeholder word for word counts as untouched.
    if (textView->toPlainText() == QString::fromUtf8(kPlaceholder)) {
        textView->clear();
        setTextColour(textView, kTextColour);
    }
}

void FeedbackScreen::textViewDidEndEditing(QTextEdit* textView)
{
    // Leaving the field empty brings the placeholder back in grey; a single space is text and
    // stays.
    if (textView->toPlainText().isEmpty()) {
        textView->setPlainText(QString::fromUtf8(kPlaceholder));
        setTextColour(textView, kPlaceholderColour);
    }
}

void FeedbackScreen::netWork()
{
    const QTextEdit* textView = opinionTextView();
    // A form whose row is not visible is treated like one still holding the placeholder.
    if (!textView || textView->toPlainText() == QString::fromUtf8(kPlaceholder)) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("请输入你的建议"));
    }
}
