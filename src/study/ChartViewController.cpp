#include "study/ChartViewController.h"

ChartViewController::ChartViewController(ExamWebPages::WebViewSource webViews, QWidget* parent)
    : ExamChartWebViewController(std::move(webViews), parent)
{
    setObjectName(QStringLiteral("ChartViewController"));
    setTitle(QStringLiteral("成绩走势图"));
}

void ChartViewController::viewDidLoad()
{
    ExamChartWebViewController::viewDidLoad();
    loadPage(ExamWebPages::pageUrl(QStringLiteral("achievement_chart.html"), QString()));
}

void ChartViewController::webViewDidFinishLoad(WebView* view)
{
    // The chart text is built from escaped literals (ExamChartHistory); empty draws no data.
    view->runJavaScript(QStringLiteral("draw(%1)").arg(m_charInfoStr));
}
