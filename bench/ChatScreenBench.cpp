// The chat screen with a conversation of 5,000 messages against one of 50, served by an
// in-process service: opening it to the first paint as the app does (its newest page of 10
// arriving, laid out and painted), opening it with the whole conversation in one page (every
// message received and measured), and scrolling one screenful up with every message loaded.
// Rows keep their measured heights and cells are reused, so once the data is in, the long
// conversation costs about what the short one does.
#include "messages/InternalMessageChatViewController.h"
#include "messages/MessageCell.h"
#include "messages/MessagesScenes.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/NetWorkImp.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "session/BaseUser.h"
#include "session/BaseUserRequestSession.h"
#include "session/UserIdentity.h"
#include "uicore/WindowRequestPresenter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int kShort = 50;
constexpr int kLong = 5000;

// One page holding the whole conversation: the service decides how many rows a page has.
QVariantMap conversationPage(int count)
{
    QVariantList rows;
    const QDateTime newest = QDateTime::currentDateTime().addSecs(-3600);
    for (int i = 0; i < count; ++i) {
        const bool own = i % 2 == 0;
        const int id = i + 1;
        rows.append(QVariantMap{
            {"send_id", own ? id : 0},
            {"get_id", own ? 0 : id},
            {"uid_send", own ? 1001 : 1005},
            {"uid_get", own ? 1005 : 1001},
            {"sendtime", newest.addSecs(-420 * (count - i)).toString("yyyy-MM-ddTHH:mm:ss.zzz")},
            // Counted from the newest, so both conversations end in the same rows.
            {"context", QStringLiteral("第%1条消息，%2")
                            .arg(id)
                            .arg(QString(10 + (count - i) % 40, QChar(0x5B57)))},
            {"img_thumbnail", QString()}});
    }
    return {{"messageGetDetialEntityResult", rows}};
}

struct Service {
    sandbox::SandboxServer server;
    int count = kShort;
    // Pages of the size the screen asks for; otherwise the whole conversation at once.
    bool paged = false;
    Service()
    {
        const QVariantMap shortPage = conversationPage(kShort);
        const QVariantMap longPage = conversationPage(kLong);
        server.setHandler(12, 2, [this, shortPage, longPage](const QVariantMap& request) {
            QVariantMap page = count == kLong ? longPage : shortPage;
            if (paged) {
                const int size = request.value("context").toMap().value("pagesize").toInt();
                const QVariantList rows = page.value("messageGetDetialEntityResult").toList();
                page.insert("messageGetDetialEntityResult", rows.mid(rows.size() - size));
            }
            return page;
        });
        server.start();
        NetWorkImp::resetForTesting();
        Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));
    }
};

bool g_paged = false;

struct Opened {
    std::unique_ptr<AppWindow> window;
    InternalMessageChatViewController* chat = nullptr;
};

// The screen made, pushed and shown, its first page received, laid out and painted.
Opened openChat(int count)
{
    Opened opened;
    opened.window = std::make_unique<AppWindow>();
    opened.window->resize(AppWindow::kPhoneWidth, AppWindow::kPhoneHeight);
    auto* nav = new NavigationController(new ViewController);
    opened.window->setRootViewController(nav);
    opened.chat = new InternalMessageChatViewController;
    InternalMessageModel conversation;
    conversation.uid_send = 1001;
    conversation.uid_get = 1005;
    conversation.get_type = 1;
    conversation.to_uid_name = QStringLiteral("赵家长");
    opened.chat->setInternalMessageModel(conversation);
    nav->pushViewController(opened.chat, false);
    opened.window->show();
    const int rows =
        g_paged ? std::min(count, InternalMessageChatViewController::kOlderPageSize) : count;
    while (int(opened.chat->rows().size()) < rows) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    opened.window->repaint();
    return opened;
}

void closeChat(Opened& opened)
{
    opened.window.reset();
    while (!Client::shareInstance().usedOperations().isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// One screenful up (the first five of every ten calls) or down from where the chat stands,
// painted: the same rows near the newest message in both conversations.
void scrollPage(Opened& opened, int step)
{
    TableView* table = opened.chat->tableView();
    const int page = table->viewport()->height();
    const int offset = table->contentOffset();
    table->setContentOffset(step % 10 < 5 ? offset - page : offset + page, false);
    opened.window->repaint();
}

Service* g_service = nullptr;

void usePages(bool paged)
{
    g_paged = paged;
    g_service->paged = paged;
}

void openRepeatedly(benchmark::State& state)
{
    const int count = int(state.range(0));
    g_service->count = count;
    int cells = 0;
    for (auto _ : state) {
        Opened opened = openChat(count);
        state.PauseTiming();
        cells = int(opened.chat->findChildren<MessageCell*>().size());
        closeChat(opened);
        state.ResumeTiming();
    }
    state.counters["cells"] = cells;
}

void BM_OpenChat(benchmark::State& state)
{
    usePages(true);
    openRepeatedly(state);
}

void BM_OpenChatWholeConversation(benchmark::State& state)
{
    usePages(false);
    openRepeatedly(state);
}

void BM_ScrollPage(benchmark::State& state)
{
    const int count = int(state.range(0));
    usePages(false);
    g_service->count = count;
    Opened opened = openChat(count);
    int step = 0;
    for (auto _ : state) {
        scrollPage(opened, step++);
    }
    state.counters["cells"] = int(opened.chat->findChildren<MessageCell*>().size());
    closeChat(opened);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

BENCHMARK(BM_OpenChat)->Arg(kShort)->Arg(kLong)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenChatWholeConversation)
    ->Arg(kShort)
    ->Arg(kLong)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ScrollPage)->Arg(kShort)->Arg(kLong)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    ViewController::setAnimationsEnabled(false);
    WindowRequestPresenter::install();
    BaseUserRequestSession::install();
    BaseUser::shareInstance().setUserIndentityArr(BaseUser::IdentityList{
        UserIdentity::fromDictionary({{"uid", "1001"}, {"user_type", 0}, {"school_id", 1}})});
    BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
    Service service;
    g_service = &service;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The goal in three lines: 5,000 messages against 50, interleaved.
    constexpr int kRounds = 15;
    constexpr int kScrolls = 20;
    std::vector<double> openShort, openLong, wholeShort, wholeLong, scrollShort, scrollLong;
    for (int round = 0; round < kRounds; ++round) {
        for (int count : {kShort, kLong}) {
            service.count = count;
            usePages(true);
            QElapsedTimer timer;
            timer.start();
            Opened paged = openChat(count);
            (count == kShort ? openShort : openLong).push_back(timer.nsecsElapsed() / 1e6);
            closeChat(paged);

            usePages(false);
            timer.restart();
            Opened opened = openChat(count);
            (count == kShort ? wholeShort : wholeLong).push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            for (int i = 0; i < kScrolls; ++i) {
                scrollPage(opened, i);
            }
            (count == kShort ? scrollShort : scrollLong)
                .push_back(timer.nsecsElapsed() / 1e3 / kScrolls);
            closeChat(opened);
        }
    }
    auto line = [](const char* what, const char* unit, const std::vector<double>& few,
                   const std::vector<double>& many) {
        std::printf("%s: %d messages %.1f %s, %d messages %.1f %s, ratio %.2f\n", what, kShort,
                    median(few), unit, kLong, median(many), unit, median(many) / median(few));
    };
    line("open to first paint", "ms", openShort, openLong);
    line("scroll a page, all loaded", "us", scrollShort, scrollLong);
    line("open with every message in one page", "ms", wholeShort, wholeLong);
    return 0;
}
