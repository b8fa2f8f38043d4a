// The teacher's contacts opened from the cache files, 900 parents in 24 classes against 50 in
// 2, the two sizes in turns: the time from pushing the screen to its first paint with both
// lists shown, and a search keystroke over the parents (filtering, reloading and painting).
#include "Samples.h"
#include "messages/ClassParentsTable.h"
#include "messages/ContactCacheCleaner.h"
#include "messages/ContactSearchScreen.h"
#include "messages/ContactsCache.h"
#include "messages/ContactsRequests.h"
#include "messages/TeacherContactsScreen.h"
#include "messages/TeacherSectionsTable.h"
#include "platform/AppPaths.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "platform/ViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

const char* const kSurnames[] = {"艾", "白", "蔡", "陈", "邓",   "范", "高", "韩",  "黄",
                                 "金", "李", "林", "马", "欧阳", "潘", "秦", "宋",  "唐",
                                 "王", "吴", "谢", "杨", "张",   "赵", "周", "诸葛"};
const char* const kGiven[] = {"浩然", "子涵", "一诺", "欣怡", "宇航", "梓萱", "明哲", "雨欣",
                              "思远", "佳怡", "文博", "若曦", "伟",   "琳",   "强",   "悦"};

QString nameOf(int i, int salt)
{
    return QString::fromUtf8(kSurnames[(i * 7 + salt) % std::size(kSurnames)]) +
           QString::fromUtf8(kGiven[(i * 3 + salt) % std::size(kGiven)]);
}

// The caches a complete load of parentCount parents in classCount classes leaves behind.
void writeCaches(int classCount, int parentCount)
{
    ContactCacheCleaner::clearContacts();
    QVariantList classRows;
    QList<ContactsClassInfoModel> classes;
    ParentLists parents(classCount);
    for (int c = 0; c < classCount; ++c) {
        classes.append(ContactsClassInfoModel::fromDictionary(
            {{"class_id", 100 + c},
             {"grade_id", 10 + c / 4},
             {"grade_type_id", 1 + c / 4},
             {"grade_name", QString::number(1 + c / 4) + "年级"},
             {"class_name", QString::number(1 + c % 4) + "班"}}));
    }
    for (int p = 0; p < parentCount; ++p) {
        ParentContactsInfoModel m =
            ParentContactsInfoModel::fromDictionary({{"genearch_name", nameOf(p, 1)},
                                                     {"child_name", nameOf(p, 5)},
                                                     {"tel", "13700000000"},
                                                     {"genearch_id", 50000 + p},
                                                     {"gen_id", 50000 + p},
                                                     {"child_id", 20000 + p},
                                                     {"class_id", 100 + p % classCount}});
        m.pinYin();
        parents[p % classCount].append(m);
    }
    for (auto& list : parents) {
        list = ContactsRequests::sortContactInfo(list);
    }
    QList<TeacherContactsInfo> teachers;
    for (int t = 0; t < 60; ++t) {
        TeacherContactsInfo info;
        info.real_name = nameOf(t, 11);
        info.tel = QStringLiteral("13600000000");
        info.uid = 11000 + t;
        teachers.append(info);
    }
    const TeacherSections all = ContactsRequests::sortTeacherInfoByPinYin(teachers);
    ContactsCache::writeClassBaseInfoList(classes);
    ContactsCache::writeParentPhoneCallBaseDataSource(parents);
    ContactsCache::writeErrorClassInfoList({});
    ContactsCache::writeTeacherSections(ContactsCache::kTeacherPhoneCallBaseDataSource,
                                        ContactsCache::nonEmpty(all));
    ContactsCache::writeNaviLetters(ContactsCache::lettersOf(all));
}

// Push to the first paint with both lists shown, from the caches; the screen's fixed start
// delay is set to 0, as it would add the same 50 ms to both sides and hide what loading costs.
// The parents themselves are read in after that paint: readInMs, when given, gets the time
// until they are.
double openMs(int classCount, double* readInMs = nullptr)
{
    AppWindow window;
    auto* nav = new NavigationController(new ViewController);
    window.setRootViewController(nav);
    window.resize(375, 667);
    window.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    auto* vc = new TeacherContactsScreen;
    vc->setLoadDelayMs(0);
    nav->pushViewController(vc, false);
    while (!vc->parentsTable() || vc->parentsTable()->numberOfSections() != classCount ||
           vc->teacherTable()->sections().isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    window.grab(); // the first paint with the lists shown
    const double shown = double(timer.nsecsElapsed()) / 1e6;
    if (readInMs) {
        while (!vc->parentsTable()->hasParents()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        *readInMs = double(timer.nsecsElapsed()) / 1e6;
    }
    return shown;
}

// One search keystroke over the parents in the caches: filtering, reloading and painting.
double keystrokeMs()
{
    AppWindow window;
    auto* nav = new NavigationController(new ViewController);
    window.setRootViewController(nav);
    window.resize(375, 667);
    window.show();
    auto* search = new ContactSearchScreen;
    search->setShowType(2);
    search->setTeacherDataSource(
        QVariant::fromValue(*ContactsCache::readParentPhoneCallBaseDataSource()));
    nav->pushViewController(search, false);
    QCoreApplication::processEvents();
    const QStringList keystrokes = {"z",  "zh", "zha", "zhan", "zhang", "",   "l",
                                    "li", "",   "x",   "xi",   "",      "张", "",
                                    "w",  "wa", "wan", "wang", "",      "y"};
    QElapsedTimer timer;
    timer.start();
    for (const QString& text : keystrokes) {
        search->searchBar()->setText(text);
        window.grab();
    }
    return double(timer.nsecsElapsed()) / 1e6 / keystrokes.size();
}

// The caches of each size live in a profile of their own, so the two sizes can take turns.
struct Size {
    int classes;
    int parents;
    QTemporaryDir profile;
};

void use(const Size& size)
{
    AppPaths::setDataDir(size.profile.path());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    ViewController::setAnimationsEnabled(false);

    Size small{2, 50, {}};
    Size large{24, 900, {}};
    for (Size* size : {&small, &large}) {
        use(*size);
        writeCaches(size->classes, size->parents);
        openMs(size->classes); // warm-up
    }
    constexpr int kRounds = 15;
    Samples smallOpen;
    Samples largeOpen;
    Samples smallKey;
    Samples largeKey;
    Samples smallReadIn;
    Samples largeReadIn;
    for (int round = 0; round < kRounds; ++round) {
        use(small);
        smallOpen.add(openMs(small.classes));
        use(large);
        largeOpen.add(openMs(large.classes));
    }
    for (int round = 0; round < 5; ++round) {
        double ms = 0;
        use(small);
        openMs(small.classes, &ms);
        smallReadIn.add(ms);
        use(large);
        openMs(large.classes, &ms);
        largeReadIn.add(ms);
    }
    for (int round = 0; round < 5; ++round) {
        use(small);
        smallKey.add(keystrokeMs());
        use(large);
        largeKey.add(keystrokeMs());
    }
    std::printf("50 parents in 2 classes:   open to first paint %s ms, keystroke %s ms\n",
                smallOpen.describe().c_str(), smallKey.describe("%.2f").c_str());
    std::printf("900 parents in 24 classes: open to first paint %s ms, keystroke %s ms\n",
                largeOpen.describe().c_str(), largeKey.describe("%.2f").c_str());
    std::printf("until the parents are read in after that paint: 50 %s ms, 900 %s ms\n",
                smallReadIn.describe().c_str(), largeReadIn.describe().c_str());
    std::printf("900 / 50 (no start delay): first paint %.2fx (middle half %.2fx to %.2fx; goal "
                "<= 1.5x); keystroke at 900 %.2f ms (goal < 16)\n",
                largeOpen.median() / smallOpen.median(),
                largeOpen.quantile(0.25) / smallOpen.quantile(0.75),
                largeOpen.quantile(0.75) / smallOpen.quantile(0.25), largeKey.median());
    return 0;
}
