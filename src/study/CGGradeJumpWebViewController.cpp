#include "study/CGGradeJumpWebViewController.h"

CGGradeJumpWebViewController::CGGradeJumpWebViewController(ExamWebPages::WebViewSource webViews,
                                                           QWidget* parent)
    : ExamChartWebViewController(std::move(webViews), parent)
{
    setObjectName(QStringLiteral("CGGradeJumpWebViewController"));
}

void CGGradeJumpWebViewController::viewDidLoad()
{
    ExamChartWebViewController::viewDidLoad();
    // A name that is not one of the chart pages gives no address: the screen stays blank.
    loadPage(
        ExamWebPages::pageUrl(ExamWebPages::fileNameOf(m_urlStr), ExamWebPages::queryOf(m_urlStr)));
}
