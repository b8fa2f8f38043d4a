// The teacher's daily results for all 24 classes of a school against the same screen for one
// class: the reply text decoded, turned into rows (grouped by grade for several classes, split
// by result for one) and the five pages built, laid out and painted in a phone-sized window.
// Goal: 24 classes at most 2x one class.
#include "attendance/AttendanceRequests.h"
#include "attendance/DailyResultsScreen.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// With four classes to a grade, 24 classes fill six grades.
constexpr int kClasses = 24;
constexpr int kStudents = 45;

// Builds count classes, four to a grade, with ids made of grade and place in the grade: i = 5
// gives grade 2, class 2 and class_id "202".
TeacherSharedSelections::ClassList classes(int count)
{
    TeacherSharedSelections::ClassList list;
    for (int i = 0; i < count; ++i) {
        const int grade = i / 4 + 1;
        list.append(DetailClassModel::fromDictionary(
            {{"class_id", QString::number(grade * 100 + i % 4 + 1)},
             {"class_name", QStringLiteral("%1班").arg(i % 4 + 1)},
             {"grade_id", QString::number(grade)},
             {"grade_name", QStringLiteral("%1年级").arg(grade)},
             {"grade_type_id", 1}}));
    }
    return list;
}

// 4/7's reply text: one row per class and bucket (three buckets), in no particular order.
QByteArray countReply(const TeacherSharedSelections::ClassList& list)
{
    QVariantList rows;
    for (int bucket = 0; bucket < 3; ++bucket) {
        // Walks the classes backwards, so the rows arrive in the opposite order to the list and
        // turning them into rows cannot lean on input order. The index is signed because the loop
        // ends when it drops below 0; an empty list gives no rows.
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            const auto& c = list.at(i);
            // The counts vary with class and bucket so that rows of one class differ: for i = 4
            // the three buckets carry be_late 1, 2, 0 and leave_early 0, 1, 0. With 24 classes
            // this makes 72 rows.
            rows.append(QVariantMap{{"class_id", c->class_id()},
                                    {"class_name", c->class_name()},
                                    {"grade_id", c->grade_id()},
                                    {"grade_name", c->grade_name()},
                                    {"be_late", (i + bucket) % 3},
                                    {"leave_early", (i + bucket) % 2},
                                    {"ask_for_leave", i % 4 == 0 ? 1 : 0},
                                    {"missing_card", bucket == 1 ? 1 : 0},
                                    {"normal", kStudents - 3}});
        }
    }
    return QJsonDocument::fromVariant(QVariantMap{{"context", rows}}).toJson();
}

// 4/18's reply text: every student of the class, with results spread over the five.
QByteArray studentReply()
{
    QVariantList list;
    for (int s = 0; s < kStudents; ++s) {
        // s % 9 runs 0 to 8 and 5 to 8 fall back to 0, so of 45 students results 1 to 4 get five
        // each and result 0 gets the other 25. The IMEI base needs the LL arithmetic, as it does
        // not fit in 32 bits.
        list.append(QVariantMap{{"student_uid", 20000 + s},
                                {"real_name", QStringLiteral("学生%1").arg(s)},
                                {"swing_date", "2026-12-11T07:41:09"},
                                {"attendance_result", s % 9 < 5 ? s % 9 : 0},
                                {"IMEI", 861000000000000LL + s},
                                {"tel", "13700000001,13700000002"}});
    }
    // Here context is an object holding the list, while countReply puts the array directly under
    // context; buildSeveral and buildOne each unwrap their own shape.
    return QJsonDocument::fromVariant(QVariantMap{{"context", QVariantMap{{"list", list}}}})
        .toJson();
}

struct Screen {
    AppWindow window;
    DailyResultsScreen* results = nullptr;
};

// One timed unit for several classes, from reply text to processed events. A context of another
// shape would turn into an empty list without an error, and the timing would then cover an empty
// screen.
void buildSeveral(Screen& screen, const QByteArray& reply,
                  const TeacherSharedSelections::ClassList& list)
{
    const QVariantList rows =
        QJsonDocument::fromJson(reply).toVariant().toMap().value("context").toList();
    screen.results->setMangyGradeScrollview(AttendanceRequests::dailyRowsFrom(rows, list));
    // Handles the layout and paint events the new pages have posted, so that their cost falls
    // inside the measurement and not in the next one.
    QCoreApplication::processEvents();
}

// The counterpart of buildSeveral for one class, ending in the same event processing so the two
// times compare like with like.
void buildOne(Screen& screen, const QByteArray& reply)
{
    const QVariantList rows = QJsonDocument::fromJson(reply)
                                  .toVariant()
                                  .toMap()
                                  .value("context")
                                  .toMap()
                                  .value("list")
                                  .toList();
    screen.results->setOneGradeScrollview(AttendanceRequests::statesFrom(rows, false));
    QCoreApplication::processEvents();
}

// Takes a copy because it sorts. The list must not be empty; an even count gives the upper of the
// two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Benchmark functions receive only their State, so main passes the screen and the data through
// these globals. The two pointers refer to main's locals and must be set before the benchmarks
// run.
Screen* g_screen = nullptr;
const TeacherSharedSelections::ClassList* g_all = nullptr;
QByteArray g_counts;
QByteArray g_students;

void BM_AllClasses(benchmark::State& state)
{
    for (auto _ : state) {
        buildSeveral(*g_screen, g_counts, *g_all);
    }
}

void BM_OneClass(benchmark::State& state)
{
    for (auto _ : state) {
        buildOne(*g_screen, g_students);
    }
}

} // namespace

// Wall time is what counts here, as in the comparison at the end of main.
BENCHMARK(BM_AllClasses)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_OneClass)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which picks the platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    ViewController::setAnimationsEnabled(false);

    // A service that answers everything with an empty reply, so the screen loads quietly; the
    // holder is filled, so it needs no class or bucket request.
    sandbox::SandboxServer server;
    server.start();
    Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));
    BaseUser::shareInstance().setUserIndentityArr(BaseUser::IdentityList{
        UserIdentity::fromDictionary({{"uid", "1001"}, {"user_type", 0}, {"school_id", 1}})});
    BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
    const TeacherSharedSelections::ClassList all = classes(kClasses);
    TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
    auto everyGrade = GradeGroupModel::fromDictionary({{"group_name", "全部年级"}});
    auto grade = std::make_shared<GradeGroupModel>();
    // All 24 classes go into one group here; the grade of each class comes from its own grade_id.
    grade->setGroup(all);
    info.setTPermissionGradeOriginal(TeacherSharedSelections::GradeList{everyGrade, grade});
    info.setTPermissionTimeIV(TeacherSharedSelections::TimeList{
        TimeBucketModel::fromDictionary({{"id", 1}, {"name", "早到校"}})});

    // Declared after app, so the window is destroyed before the QApplication it depends on.
    Screen screen;
    screen.window.resize(375, 667);
    auto* nav = new NavigationController(new ViewController);
    screen.window.setRootViewController(nav);
    screen.results = new DailyResultsScreen;
    nav->pushViewController(screen.results, false);
    screen.window.show();
    // Gets the first show out of the way before anything is timed.
    QCoreApplication::processEvents();

    g_screen = &screen;
    g_all = &all;
    // Both texts are made once, ahead of the runs: decoding them is part of the measurement,
    // generating them is not.
    g_counts = countReply(all);
    g_students = studentReply();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The goal in one line, the two interleaved in one run.
    const auto timeIt = [&](bool several) {
        QElapsedTimer timer;
        timer.start();
        several ? buildSeveral(screen, g_counts, all) : buildOne(screen, g_students);
        return double(timer.nsecsElapsed()) / 1000.0;
    };
    std::vector<double> manyUs;
    std::vector<double> oneUs;
    // One unrecorded build of each kind first, since a benchmark filter on the command line may
    // have left either of them unrun.
    timeIt(true);
    timeIt(false);
    // Taking turns spreads slow drift of the machine over both sides. Each build also starts from
    // the screen the other kind left, unlike in the benchmark loops, where it mostly follows its
    // own kind. With 31 values the median is the sorted value at index 15.
    for (int i = 0; i < 31; ++i) {
        manyUs.push_back(timeIt(true));
        oneUs.push_back(timeIt(false));
    }
    const double many = median(manyUs);
    const double one = median(oneUs);
    std::printf("results of %d classes: %.0f us\n", kClasses, many);
    std::printf("results of 1 class:    %.0f us\n", one);
    // The ratio is only printed; the exit code is 0 whether or not the goal is met.
    std::printf("%d classes / 1 class: time %.2fx (goal <= 2x)\n", kClasses, many / one);
    server.stop();
    return 0;
}
