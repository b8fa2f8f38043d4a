// Opening the identity chooser for an account of 20,000 identities against one of 2: the time
// to build, lay out and paint the screen in a phone-sized window, and the card widgets made.
// The chooser's table makes only the rows in view, so the two should cost about the same.
// Then the whole login of such an account against the sandbox, from the press to the chooser
// with the session saved at each step, and the size of the user defaults it leaves.
#include "app/home/HomeScenes.h"
#include "app/identity/IdentityChooserScreen.h"
#include "app/identity/IdentityScenes.h"
#include "app/identity/UserIdentityCell.h"
#include "app/login/LoginScenes.h"
#include "app/login/LoginScreen.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/AppPaths.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>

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
    IdentityChooserScreen* chooser = nullptr;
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
    opened.chooser = new IdentityChooserScreen;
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

// The login of the seed account "multi" with its identities replaced by `count` of them: from
// the press of the login button to the chooser on screen, in microseconds.
double timeLogin(sandbox::SandboxServer& server, int count)
{
    QVariantList rows;
    for (const auto& identity : identities(count)) {
        QVariantMap row;
        identity->encodeWithCoder(row);
        QVariantMap plain;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            plain.insert(it.key().mid(1), it.value()); // the reply's keys have no "_"
        }
        rows.append(plain);
    }
    server.setHandler(
        3, 3, [rows](const QVariantMap&) { return sandbox::SandboxServer::listContext(rows); });
    BaseUser::resetForTesting();
    AppWindow window;
    window.resize(375, 667);
    auto* login = new LoginScreen;
    auto* nav = new NavigationController(login);
    window.setRootViewController(nav);
    window.show();
    Application::sharedApplication().setKeyWindow(&window);
    QCoreApplication::processEvents();
    login->userNameTextField()->setText(QStringLiteral("multi"));
    login->pwdTextField()->setText(QStringLiteral("123456"));
    QElapsedTimer timer;
    timer.start();
    login->LoginBtn()->click();
    while (!qobject_cast<IdentityChooserScreen*>(nav->topViewController()) &&
           timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents(); // the chooser painted
    return double(timer.nsecsElapsed()) / 1000.0;
}

void measureLogin()
{
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    UserDefaults::standardUserDefaults().reload();
    sandbox::SandboxServer server;
    sandbox::registerSeedHandlers(server);
    if (!server.start()) {
        std::printf("login: the sandbox cannot listen\n");
        return;
    }
    GateTransport::resetForTesting();
    Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));
    registerLoginScenes();
    registerIdentityScenes();
    registerHomeScenes();
    constexpr int kRounds = 9;
    std::vector<double> fewUs;
    std::vector<double> manyUs;
    timeLogin(server, kFew); // warm-up
    timeLogin(server, kMany);
    for (int i = 0; i < kRounds; ++i) {
        fewUs.push_back(timeLogin(server, kFew));
        manyUs.push_back(timeLogin(server, kMany));
    }
    const double fewMedian = median(fewUs);
    const double manyMedian = median(manyUs);
    const qint64 defaultsSize = QFileInfo(profile.path() + "/userdefaults.ini").size();
    std::printf("login of %d identities:     %.0f us\n", kFew, fewMedian);
    std::printf("login of %d identities: %.0f us (spread %.0f-%.0f), user defaults %lld bytes\n",
                kMany, manyMedian, *std::min_element(manyUs.begin(), manyUs.end()),
                *std::max_element(manyUs.begin(), manyUs.end()),
                static_cast<long long>(defaultsSize));
    std::printf("%d / %d login: time %.2fx (goal <= 1.5x)\n", kMany, kFew, manyMedian / fewMedian);
    server.stop();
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
    measureLogin();
    return 0;
}
