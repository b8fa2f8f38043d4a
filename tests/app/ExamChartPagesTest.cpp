// The exam chart pages in the real web engine against the sandbox's web side: the trend chart
// drawn from an escaped chart text, a teacher's class page with its follow-on page, a parent's
// student page, and page references that are not chart pages opening nothing.
#include "app/web/WebViewLoader.h"
#include "net/Connector.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "study/ExamChartFirstPageScreen.h"
#include "study/ExamChartNextPageScreen.h"
#include "study/ExamRequests.h"
#include "study/ScoreTrendScreen.h"
#include "support/SandboxScreenFixture.h"
#include "support/TestSupport.h"
#include "ui/WebView.h"

#include "app/SeedSession.h"

#include <QDir>
#include <QPointer>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

// Stands between a chart screen and its web view: everything reaches the screen, except the
// test's own probes ("jsredirect" calls whose url starts with "probe:"), which are recorded.
struct ProbingDelegate : WebViewDelegate {
    explicit ProbingDelegate(WebViewDelegate* screen) : screen(screen) {}
    bool webViewShouldStartLoad(WebView* v, const QUrl& url, int type) override
    {
        return screen->webViewShouldStartLoad(v, url, type);
    }
    void webViewDidStartLoad(WebView* v) override { screen->webViewDidStartLoad(v); }
    void webViewDidFinishLoad(WebView* v) override { screen->webViewDidFinishLoad(v); }
    void webViewDidFailLoad(WebView* v, const QString& e) override
    {
        screen->webViewDidFailLoad(v, e);
    }
    void webViewBridgeCall(WebView* v, const QString& function, const QVariantList& args) override
    {
        const QString url = args.value(0).toMap().value("url").toString();
        if (url.startsWith("probe:")) {
            probes << url.mid(6);
        } else {
            screen->webViewBridgeCall(v, function, args);
        }
    }
    WebViewDelegate* screen;
    QStringList probes;
};

} // namespace

class ExamChartPagesTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        if (testsupport::webEngineCannotRunHere()) {
            GTEST_SKIP() << "the web engine does not run under AddressSanitizer's default options";
        }
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        if (!WebViewLoader::factory()) {
            GTEST_FAIL() << "the web view plugin did not load";
        }
        Connector::setWebHost(QStringLiteral("127.0.0.1:%1").arg(server.httpPort()));
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
    }

    void TearDown() override
    {
        // Screens still alive (popped ones are deleted later) get their own delegate back
        // before the probes go.
        for (const QPointer<ExamChartWebScreen>& screen : probed) {
            if (screen && screen->webView()) {
                screen->webView()->setDelegate(screen);
            }
        }
        probes.clear();
        window.setRootViewController(nullptr);
        Connector::setWebHost(QString());
        stopSandbox();
    }

    static ExamWebPages::WebViewSource engine()
    {
        return [] { return WebViewLoader::factory(); };
    }

    void logIn(const QString& user)
    {
        ASSERT_TRUE(seedsession::logIn(sandbox::SeedData(), user));
        BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
    }

    // Waits for the screen's page to load, then probes it through a delegate in front of it.
    void attach(ExamChartWebScreen* screen)
    {
        ASSERT_TRUE(waitUntil(
            [screen] {
                return screen->webView() && !screen->webView()->isLoading() &&
                       screen->webView()->url().isValid();
            },
            60000));
        probes.push_back(std::make_unique<ProbingDelegate>(screen));
        probed.append(screen);
        probe = probes.back().get();
        screen->webView()->setDelegate(probe);
    }

    // Evaluates the expression in the page until it gives a text for which ready holds.
    QString ask(ExamChartWebScreen* screen, const QString& expression,
                const std::function<bool(const QString&)>& ready = {})
    {
        QString answer;
        waitUntil(
            [&] {
                probe->probes.clear();
                screen->webView()->runJavaScript(
                    QStringLiteral("jsredirect({url: 'probe:' + String(%1)})").arg(expression));
                if (!waitUntil([&] { return !probe->probes.isEmpty(); }, 5000)) {
                    return false;
                }
                answer = probe->probes.last();
                return !ready || ready(answer);
            },
            30000);
        return answer;
    }

    void look(QWidget* screen, const QString& name)
    {
        testsupport::processEventsFor(300);
        screen->grab().save(QDir::temp().filePath(name + QStringLiteral(".png")));
    }

    AppWindow window;
    NavigationController* nav = nullptr;
    std::vector<std::unique_ptr<ProbingDelegate>> probes;
    QList<QPointer<ExamChartWebScreen>> probed;
    ProbingDelegate* probe = nullptr;
};

TEST_F(ExamChartPagesTest, TrendChartDrawsAHistoryWhoseTextsCarryQuotesAndScriptEnds)
{
    const QString name =
        QStringLiteral(R"(O'Neil "小明" \ </script><script>window.pwned=1</script>)");
    const auto history = ExamRequests::historyFromContext(
        {{"ExamType", 1},
         {"examGetAllResultForCoursesEntityResult",
          QVariantList{QVariantMap{{"real_name", name},
                                   {"study_name", "数学"},
                                   {"result", 95.5},
                                   {"max_score", 120},
                                   {"exam_start", "2016-05-12T08:00:00"}},
                       QVariantMap{{"real_name", name},
                                   {"study_name", "数学"},
                                   {"result", 101},
                                   {"max_score", 120},
                                   {"exam_start", "2016-06-20"}}}}});
    auto* chart = new ScoreTrendScreen(engine());
    chart->setCharInfoStr(history->getExamChartInfo());
    nav->pushViewController(chart, false);
    ASSERT_NO_FATAL_FAILURE(attach(chart));
    const QString drawn =
        ask(chart,
            "document.body.getAttribute('data-drawn') + '|' + "
            "document.getElementById('title').textContent + '|' + "
            "(window.pwned ? 'ran' : 'safe') + '|' + Chart.getChart('trend').data.labels.join(',')",
            [](const QString& a) { return !a.startsWith("null"); });
    EXPECT_EQ(drawn, QStringLiteral("2|%1 数学|safe|2016-05-12,2016-06-20").arg(name));
    look(chart, "exam_trend_chart");

    // No history: the page draws an empty chart.
    nav->popViewController(false);
    auto* empty = new ScoreTrendScreen(engine());
    nav->pushViewController(empty, false);
    ASSERT_NO_FATAL_FAILURE(attach(empty));
    EXPECT_EQ(ask(empty, "document.body.getAttribute('data-drawn')",
                  [](const QString& a) { return a != "null"; }),
              "0");
}

TEST_F(ExamChartPagesTest, TeacherClassPageOpensAStudentsPageAndRefusesOtherReferences)
{
    ASSERT_NO_FATAL_FAILURE(logIn("teacher"));
    auto* page = new ExamChartFirstPageScreen(engine());
    page->setType(0);
    page->setTeacherGreadeStatistics(
        TeacherGradeStatistics::fromDictionary({{"class_id", 101}, {"exam_id", 300}}));
    nav->pushViewController(page, false);
    ASSERT_NO_FATAL_FAILURE(attach(page));
    EXPECT_EQ(page->webView()->url().toString(),
              "qrc:/exam/class.html?examid=300&classid=101&sourcetype=1");
    const QString rows =
        ask(page,
            "document.querySelectorAll('#students tr.link').length + '|' + "
            "(Chart.getChart('averages') ? Chart.getChart('averages').data.labels.length : 0)",
            [](const QString& a) { return !a.startsWith("0|"); });
    EXPECT_TRUE(rows.endsWith("|4")) << rows.toStdString(); // four subjects charted
    look(page, "exam_class_page");

    // References that are no bare chart page name open nothing.
    const int depth = int(nav->viewControllers().size());
    page->webView()->runJavaScript(
        "jsredirect({url: '../class.html?examid=1'}); jsredirect({url: '/etc/passwd'});"
        "jsredirect({url: 'qrc:/exam/class.html?x=1'}); jsredirect({url: 'chartDispose'});"
        "jsredirect({nourl: 1});");
    ask(page, "'after'");
    testsupport::processEventsFor(100);
    EXPECT_EQ(nav->viewControllers().size(), depth);

    // A student's row opens the student page on a new screen.
    page->webView()->runJavaScript("document.querySelector('#students tr.link').click()");
    ExamChartNextPageScreen* next = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (next = qobject_cast<ExamChartNextPageScreen*>(nav->topViewController())); },
        10000));
    EXPECT_TRUE(next->urlStr().startsWith("student.html?examid=300&uid="))
        << next->urlStr().toStdString();
    ASSERT_NO_FATAL_FAILURE(attach(next));
    const QString subjects = ask(next, "document.querySelectorAll('#subjects tr.link').length",
                                 [](const QString& a) { return a != "0"; });
    EXPECT_EQ(subjects, "4");
    // Titled with the student and the exam's name, which the class page passes on: the
    // student's results carry only the exam's kind.
    EXPECT_TRUE(next->urlStr().contains("examname=")) << next->urlStr().toStdString();
    const QString title = ask(next, "document.getElementById('title').textContent");
    EXPECT_TRUE(title.endsWith(QStringLiteral(" 期中考试"))) << title.toStdString();
    look(next, "exam_student_page_from_class");
}

TEST_F(ExamChartPagesTest, ParentSeesTheChildsPageAndItsTrend)
{
    ASSERT_NO_FATAL_FAILURE(logIn("parent"));
    const auto identity = BaseUser::shareInstance().userIdentity();
    auto* page = new ExamChartFirstPageScreen(engine());
    page->setType(1);
    ParentExamModel exam;
    exam.exam_id = 300;
    exam.name = QStringLiteral("期中考试");
    exam.exam_type = QStringLiteral("统考");
    page->setParentGetStudentExamModel(exam);
    nav->pushViewController(page, false);
    ASSERT_NO_FATAL_FAILURE(attach(page));
    EXPECT_EQ(
        page->webView()->url().query(),
        QStringLiteral("examid=300&uid=%1&sourcetype=1").arg(identity->uid_child().toLongLong()));
    EXPECT_EQ(ask(page, "document.querySelectorAll('#subjects tr.link').length",
                  [](const QString& a) { return a != "0"; }),
              "4");
    // Titled with the child and the exam's name from the list, not the exam's kind.
    EXPECT_EQ(ask(page, "document.getElementById('title').textContent"),
              identity->real_name_child() + QStringLiteral(" 期中考试"));
    look(page, "exam_student_page");

    page->webView()->runJavaScript("document.querySelector('#subjects tr.link').click()");
    ExamChartNextPageScreen* trend = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (trend = qobject_cast<ExamChartNextPageScreen*>(nav->topViewController())); },
        10000));
    ASSERT_NO_FATAL_FAILURE(attach(trend));
    const QString points =
        ask(trend, "Chart.getChart('trend') ? Chart.getChart('trend').data.labels.length : 0",
            [](const QString& a) { return a != "0"; });
    EXPECT_GE(points.toInt(), 3);
    look(trend, "exam_student_trend_page");
}
