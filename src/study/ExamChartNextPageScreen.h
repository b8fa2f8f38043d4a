#pragma once
// A follow-on exam chart page, opened by a page's "jsredirect" with its reference
// ("page.html?query").
#include "study/ExamChartWebScreen.h"

class ExamChartNextPageScreen : public ExamChartWebScreen
{
    Q_OBJECT
public:
    explicit ExamChartNextPageScreen(ExamWebPages::WebViewSource webViews,
                                     QWidget* parent = nullptr);

    QString urlStr() const { return m_urlStr; }
    void setUrlStr(const QString& urlStr) { m_urlStr = urlStr; }

protected:
    void viewDidLoad() override;

private:
    QString m_urlStr;
};
