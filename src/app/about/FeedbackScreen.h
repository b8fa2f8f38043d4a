#pragma once
// The feedback screen: shows the web host's feedback page. Its own form (one text view with a
// placeholder and a confirm footer) stays hidden; it is kept for the page's fallback.
#include "platform/TableView.h"
#include "ui/FormScreen.h"
#include "ui/WebView.h"

#include <QPointer>
#include <QTextEdit>

class FeedbackScreen : public FormScreen, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr const char* kPlaceholder = "请输入你的建议...";

    explicit FeedbackScreen(QWidget* parent = nullptr);

    TableView* tableView() const { return m_tableView; }
    // The feedback page's web view (none without a web engine).
    WebView* webView() const { return m_webView; }
    // The form's text view (tag 100), once its row is shown.
    QTextEdit* opinionTextView() const;

    static QUrl feedbackURL();

    void initDataSource();
    void initUserInterface();
    // The form's confirm check: a placeholder-only form asks for a suggestion.
    void netWork();

    void textViewDidBeginEditing(QTextEdit* textView);
    void textViewDidEndEditing(QTextEdit* textView) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;

    TableView* m_tableView = nullptr;
    WebView* m_webView = nullptr;
};
