// The teacher's contacts opened from the cache files, 900 parents in 24 classes against 50 in
// 2: the time from pushing the screen to its first paint with both lists shown, and a search
// keystroke over the parents (filtering, reloading and painting the results).
#include "messages/CGContactsTool.h"
#include "messages/ClassParentsTable.h"
#include "messages/ContactsCache.h"
#include "messages/ContactsConnector.h"
#include "messages/SearchContactsViewController.h"
#include "messages/TeacherContactsViewController.h"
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
    CGContactsTool::clearContacts();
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
        list = ContactsConnector::sortContactInfo(list);
    }
    QList<TeacherContactsInfo> teachers;
    for (int t = 0; t < 60; ++t) {
        TeacherContactsInfo info;
        info.real_name = nameOf(t, 11);
        info.tel = QStringLiteral("13600000000");
        info.uid = 11000 + t;
        teachers.append(info);
    }
    const TeacherSections all = ContactsConnector::sortTeacherInfoByPinYin(teachers);
    ContactsCache::writeClassBaseInfoList(classes);
    ContactsCache::writeParentPhoneCallBaseDataSource(parents);
    ContactsCache::writeErrorClassInfoList({});
    ContactsCache::writeTeacherSections(ContactsCache::kTeacherPhoneCallBaseDataSource,
                                        ContactsCache::nonEmpty(all));
    ContactsCache::writeNaviLetters(ContactsCache::lettersOf(all));
}

struct Figures {
    double openMs = 0; // push to first paint, the screen's own 50 ms start delay included
    double keyMs = 0;  // one search keystroke
};

Figures measure(int classCount, int parentCount)
{
    writeCaches(classCount, parentCount);
    Figures f;
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        AppWindow window;
        auto* nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        auto* vc = new TeacherContactsViewController;
        nav->pushViewController(vc, false);
        while (!vc->parentsTable() || vc->parentsTable()->numberOfSections() != classCount ||
               vc->teacherTable()->sections().isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        window.grab(); // the first paint with the lists shown
        f.openMs += double(timer.nsecsElapsed()) / 1e6 / kRounds;
    }

    AppWindow window;
    auto* nav = new NavigationController(new ViewController);
    window.setRootViewController(nav);
    window.resize(375, 667);
    window.show();
    auto* search = new SearchContactsViewController;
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
    f.keyMs = double(timer.nsecsElapsed()) / 1e6 / keystrokes.size();
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    ViewController::setAnimationsEnabled(false);

    measure(2, 50); // warm-up
    const Figures small = measure(2, 50);
    const Figures large = measure(24, 900);
    std::printf("50 parents in 2 classes:   open to first paint %.1f ms, keystroke %.2f ms\n",
                small.openMs, small.keyMs);
    std::printf("900 parents in 24 classes: open to first paint %.1f ms, keystroke %.2f ms\n",
                large.openMs, large.keyMs);
    std::printf(
        "900 / 50: first paint %.2fx (goal <= 1.5x); keystroke at 900 %.2f ms (goal < 16)\n",
        large.openMs / small.openMs, large.keyMs);
    return 0;
}
