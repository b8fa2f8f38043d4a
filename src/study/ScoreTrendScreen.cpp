#include "study/ScoreTrendScreen.h"

ScoreTrendScreen::ScoreTrendScreen(ExamWebPages::WebViewSource webViews, QWidget* parent)
    : ExamChartWebScreen(std::move(webViews), parent)
{
    setObjectName(QStringLiteral("ChartViewController"));
    setTitle(QStringLiteral("成绩走势图"));
}

void ScoreTrendScreen::viewDidLoad()
{
    ExamChartWebScreen::viewDidLoad();
    loadPage(ExamWebPages::pageUrl(QStringLiteral("achievement_chart.html"), QString()));
}

void ScoreTrendScreen::webViewDidFinishLoad(WebView* view)
{
    // The chart text is built from escaped literals (ExamChartHistory); empty draws no data.
    view->runJavaScript(QStringLiteral("draw(%1)").arg(m_charInfoStr));
}
