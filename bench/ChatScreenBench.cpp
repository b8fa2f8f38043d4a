// The chat screen with a conversation of 5,000 messages against one of 50, served by an
// in-process service that pages each conversation as the service does: opening it to the
// first paint as the user does (the newest page of that conversation asked for, received,
// laid out and painted), opening it with the whole conversation in one page (every message
// received and measured), and scrolling screenfuls up and down among the newest messages
// with every message loaded. Rows keep their measured heights and cells are reused, so once
// the data is in, the long conversation costs about what the short one does. The summary runs
// both sizes in turn, round after round, and prints medians with their spread.
#include "messages/ChatScreen.h"
#include "messages/MessageCell.h"
#include "messages/MessagesScenes.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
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
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int kShort = 50;
constexpr int kLong = 5000;

constexpr auto kTimeFormat = "yyyy-MM-ddTHH:mm:ss.zzz";
// What the chat asks for when it opens: the newest page.
constexpr auto kOpeningBound = "2020-08-31 12:11:22";

// A whole conversation, oldest first, with each message's time for paging.
struct Conversation {
    QVariantList rows;
    std::vector<QDateTime> times;
};

Conversation conversation(int count)
{
    Conversation c;
    QVariantList& rows = c.rows;
    const QDateTime newest = QDateTime::currentDateTime().addSecs(-3600);
    for (int i = 0; i < count; ++i) {
        const bool own = i % 2 == 0;
        const int id = i + 1;
        rows.append(
            QVariantMap{{"send_id", own ? id : 0},
                        {"get_id", own ? 0 : id},
                        {"uid_send", own ? 1001 : 1005},
                        {"uid_get", own ? 1005 : 1001},
                        {"sendtime", newest.addSecs(-420 * (count - i)).toString(kTimeFormat)},
                        // Counted from the newest, so both conversations end in the same rows.
                        {"context", QStringLiteral("第%1条消息，%2")
                                        .arg(id)
                                        .arg(QString(10 + (count - i) % 40, QChar(0x5B57)))},
                        {"img_thumbnail", QString()}});
        c.times.push_back(newest.addSecs(-420 * (count - i)));
    }
    return c;
}

// The service's page of a conversation: up to pagesize messages older (isforward 1) or newer
// than begintime, found by time as an indexed store would.
QVariantList pageOf(const Conversation& c, const QVariantMap& context)
{
    const int size = context.value("pagesize").toInt();
    const bool older = context.value("isforward").toInt() == 1;
    const QString boundText = context.value("begintime").toString();
    QString bound = boundText.left(19);
    bound.replace(QLatin1Char(' '), QLatin1Char('T'));
    const QDateTime time = boundText == QLatin1String(kOpeningBound)
                               ? QDateTime::currentDateTime()
                               : QDateTime::fromString(bound, "yyyy-MM-ddTHH:mm:ss");
    if (older) {
        const auto end = std::lower_bound(c.times.begin(), c.times.end(), time) - c.times.begin();
        const qsizetype from = std::max<qsizetype>(0, end - size);
        return c.rows.mid(from, end - from);
    }
    const auto from = std::upper_bound(c.times.begin(), c.times.end(), time) - c.times.begin();
    return c.rows.mid(from, size);
}

struct Service {
    sandbox::SandboxServer server;
    int count = kShort;
    // Pages of the size the screen asks for; otherwise the whole conversation at once.
    bool paged = false;
    Service()
    {
        const auto shortOne = std::make_shared<Conversation>(conversation(kShort));
        const auto longOne = std::make_shared<Conversation>(conversation(kLong));
        server.setHandler(12, 2, [this, shortOne, longOne](const QVariantMap& request) {
            const Conversation& c = count == kLong ? *longOne : *shortOne;
            const QVariantList rows = paged ? pageOf(c, request.value("context").toMap()) : c.rows;
            return QVariantMap{{"messageGetDetialEntityResult", rows}};
        });
        server.start();
        GateTransport::resetForTesting();
        Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));
    }
};

bool g_paged = false;

struct Opened {
    std::unique_ptr<AppWindow> window;
    ChatScreen* chat = nullptr;
};

// The screen made, pushed and shown, its first page received, laid out and painted.
Opened openChat(int count)
{
    Opened opened;
    opened.window = std::make_unique<AppWindow>();
    opened.window->resize(AppWindow::kPhoneWidth, AppWindow::kPhoneHeight);
    auto* nav = new NavigationController(new ViewController);
    opened.window->setRootViewController(nav);
    opened.chat = new ChatScreen;
    InternalMessageModel conversation;
    conversation.uid_send = 1001;
    conversation.uid_get = 1005;
    conversation.get_type = 1;
    conversation.to_uid_name = QStringLiteral("赵家长");
    opened.chat->setInternalMessageModel(conversation);
    nav->pushViewController(opened.chat, false);
    opened.window->show();
    const int rows = g_paged ? std::min(count, ChatScreen::kOlderPageSize) : count;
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

// One screenful up (the first two of every four calls) or down from where the chat stands,
// painted: the same rows near the newest message in both conversations, never reaching the
// top of the short one (where a scroll would stop short and cost less).
void scrollPage(Opened& opened, int step)
{
    TableView* table = opened.chat->tableView();
    const int page = table->viewport()->height();
    const int offset = table->contentOffset();
    table->setContentOffset(step % 4 < 2 ? offset - page : offset + page, false);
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

double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[size_t(q * double(values.size() - 1) + 0.5)];
}

double median(const std::vector<double>& values)
{
    return quantile(values, 0.5);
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

    // The goal in three lines: 5,000 messages against 50, in turn, round after round.
    constexpr int kRounds = 15;
    constexpr int kScrolls = 40;
    std::vector<double> openShort, openLong, wholeShort, wholeLong, scrollShort, scrollLong;
    for (int round = 0; round < kRounds; ++round) {
        // Which size goes first alternates, so neither always runs on a warmer cache.
        const std::array<int, 2> order =
            round % 2 == 0 ? std::array<int, 2>{kShort, kLong} : std::array<int, 2>{kLong, kShort};
        for (int count : order) {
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
    // Medians with the middle half of the runs, and the ratio of each round's pair.
    auto line = [](const char* what, const char* unit, const std::vector<double>& few,
                   const std::vector<double>& many) {
        std::vector<double> ratios;
        for (size_t i = 0; i < few.size(); ++i) {
            ratios.push_back(many[i] / few[i]);
        }
        std::printf("%s: %d messages %.1f %s (%.1f-%.1f), %d messages %.1f %s (%.1f-%.1f), "
                    "ratio %.2f (rounds %.2f-%.2f)\n",
                    what, kShort, median(few), unit, quantile(few, 0.25), quantile(few, 0.75),
                    kLong, median(many), unit, quantile(many, 0.25), quantile(many, 0.75),
                    median(many) / median(few), quantile(ratios, 0.25), quantile(ratios, 0.75));
    };
    line("open to first paint", "ms", openShort, openLong);
    line("scroll a page, all loaded", "us", scrollShort, scrollLong);
    line("open with every message in one page", "ms", wholeShort, wholeLong);
    return 0;
}
