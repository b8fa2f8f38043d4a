// Opening the identity chooser for an account of 20,000 identities against one of 2: the time
// to build, lay out and paint the screen in a phone-sized window, and the card widgets made.
// The chooser's table makes only the rows in view, so the two should cost about the same.
#include "app/identity/UserIdentityCell.h"
#include "app/identity/UserIdentityChooseViewController.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int kFew = 2;
constexpr int kMany = 20000;

// The identities a login reply lists: teachers and parents of a few schools.
BaseUser::IdentityList identities(int count)
{
    BaseUser::IdentityList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        const bool parent = i % 2 == 1;
        list.append(
            UserIdentity::fromDictionary({{"uid", QString::number(100000 + i)},
                                          {"user_type", parent ? 1 : 0},
                                          {"school_id", i % 40},
                                          {"school_name", QStringLiteral("第%1小学").arg(i % 40)},
                                          {"uid_child", parent ? i : 0},
                                          {"real_name_child", QStringLiteral("孩子%1").arg(i)}}));
    }
    return list;
}

struct Opened {
    std::unique_ptr<AppWindow> window;
    UserIdentityChooseViewController* chooser = nullptr;
};

// What opening the screen costs: the screen made, pushed, shown and painted.
Opened openChooser()
{
    Opened opened;
    opened.window = std::make_unique<AppWindow>();
    opened.window->resize(375, 667);
    auto* root = new ViewController;
    auto* nav = new NavigationController(root);
    opened.window->setRootViewController(nav);
    opened.chooser = new UserIdentityChooseViewController;
    opened.chooser->setJumpType(1);
    nav->pushViewController(opened.chooser, false);
    opened.window->show();
    QCoreApplication::processEvents(); // lay out and paint
    return opened;
}

int cardsMade(const Opened& opened)
{
    return int(opened.chooser->findChildren<UserIdentityCell*>().size());
}

void useIdentities(int count)
{
    BaseUser::shareInstance().setUserIndentityArr(identities(count));
    BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
}

void BM_OpenChooser(benchmark::State& state)
{
    useIdentities(int(state.range(0)));
    int cards = 0;
    for (auto _ : state) {
        Opened opened = openChooser();
        cards = cardsMade(opened);
        state.PauseTiming();
        opened.window.reset();
        state.ResumeTiming();
    }
    state.counters["cards"] = cards;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

BENCHMARK(BM_OpenChooser)
    ->Arg(kFew)
    ->Arg(kMany)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    ViewController::setAnimationsEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The goal in one line: 20,000 identities against 2, interleaved in one run.
    const BaseUser::IdentityList few = identities(kFew);
    const BaseUser::IdentityList many = identities(kMany);
    auto timeOpen = [](const BaseUser::IdentityList& list, int* cards) {
        BaseUser::shareInstance().setUserIndentityArr(list);
        BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
        QElapsedTimer timer;
        timer.start();
        Opened opened = openChooser();
        const double us = double(timer.nsecsElapsed()) / 1000.0;
        *cards = cardsMade(opened);
        return us;
    };
    constexpr int kRounds = 31;
    std::vector<double> fewUs;
    std::vector<double> manyUs;
    int fewCards = 0;
    int manyCards = 0;
    timeOpen(few, &fewCards); // warm-up
    timeOpen(many, &manyCards);
    for (int i = 0; i < kRounds; ++i) {
        fewUs.push_back(timeOpen(few, &fewCards));
        manyUs.push_back(timeOpen(many, &manyCards));
    }
    const double fewMedian = median(fewUs);
    const double manyMedian = median(manyUs);
    std::printf("chooser of %d identities:     %.0f us, %d cards\n", kFew, fewMedian, fewCards);
    std::printf("chooser of %d identities: %.0f us, %d cards\n", kMany, manyMedian, manyCards);
    std::printf("%d / %d: time %.2fx (goal <= 1.5x)\n", kMany, kFew, manyMedian / fewMedian);
    return 0;
}
