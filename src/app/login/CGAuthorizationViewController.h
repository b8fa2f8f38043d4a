#pragma once
// The authorization page a login answered with -203 names. Without an embedded browser the
// page's address is shown with a button that opens it in the system's browser; the screen
// closes when the page arrives at "blank.html".
#include "ui/BaseViewController.h"

#include <QUrl>

class QPlainTextEdit;
class QPushButton;

class CGAuthorizationViewController : public BaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString urlStr READ urlStr WRITE setUrlStr)
public:
    explicit CGAuthorizationViewController(QWidget* parent = nullptr);

    QString urlStr() const { return m_urlStr; }
    void setUrlStr(const QString& urlStr) { m_urlStr = urlStr; }
    // Where the page is shown (its address, read-only) and the button that opens it.
    QPlainTextEdit* webView() const { return m_webView; }
    QPushButton* openBtn() const { return m_openBtn; }

    // Every request may load.
    bool webViewShouldStartLoad(const QUrl& url) const;
    // A page finished loading: the flow ends on "blank.html", whatever the host.
    void webViewDidFinishLoad(const QUrl& url);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QString m_urlStr;
    QPlainTextEdit* m_webView = nullptr;
    QPushButton* m_openBtn = nullptr;
};
