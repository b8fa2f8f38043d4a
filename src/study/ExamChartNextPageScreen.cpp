#include "study/ExamChartNextPageScreen.h"

ExamChartNextPageScreen::ExamChartNextPageScreen(ExamWebPages::WebViewSource webViews,
                                                 QWidget* parent)
    : ExamChartWebScreen(std::move(webViews), parent)
{
    setObjectName(QStringLiteral("CGGradeJumpWebViewController"));
}

void ExamChartNextPageScreen::viewDidLoad()
{
    ExamChartWebScreen::viewDidLoad();
    // A name that is not one of the chart pages gives no address: the screen stays blank.
    loadPage(
        ExamWebPages::pageUrl(ExamWebPages::fileNameOf(m_urlStr), ExamWebPages::queryOf(m_urlStr)));
}
