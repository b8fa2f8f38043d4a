/*
 * Chooses the first chart page and its query from m_type, then leaves loading to the base class,
 * which asks examName for the exam once the page has loaded. The type and the matching model have
 * to be set before the view loads, because the query is built only there.
 */
#include "study/ExamChartFirstPageScreen.h"

#include "session/BaseUser.h"

ExamChartFirstPageScreen::ExamChartFirstPageScreen(ExamWebPages::WebViewSource webViews,
                                                   QWidget* parent)
    : ExamChartWebScreen(std::move(webViews), parent)
{
    setObjectName(QStringLiteral("CGExamWebDetailViewController"));
}

void ExamChartFirstPageScreen::viewDidLoad()
{
    ExamChartWebScreen::viewDidLoad();
    auto text = [](const QVariant& v) { return ReplyValue::textFrom(v); };
    QString page;
    if (m_type == 0) {
        page = QStringLiteral("class.html");
        // Both ids are filled in by one arg() call: exam 12 and class 34 give
        // "examid=12&classid=34&sourcetype=1".
        m_baseUrlStr = QStringLiteral("examid=%1&classid=%2&sourcetype=1")
                           .arg(text(m_statistics.exam_id), text(m_statistics.class_id));
    } else if (m_type == 1) {
        const auto identity = BaseUser::shareInstance().userIdentity();
        page = QStringLiteral("student.html");
        m_baseUrlStr =
            QStringLiteral("examid=%1&uid=%2&sourcetype=1")
                .arg(text(m_exam.exam_id), identity ? text(identity->uid_child()) : QString());
    } else {
        // Any other type, including the initial -1, loads no page and leaves the query empty.
        return;
    }
    loadPage(ExamWebPages::pageUrl(page, m_baseUrlStr));
}

QString ExamChartFirstPageScreen::examName() const
{
    if (m_type == 0) {
        return m_statistics.exam_name;
    }
    return m_type == 1 ? m_exam.name : QString();
}
