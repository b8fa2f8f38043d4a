// The rules the compose screen and its choosers apply to class ids, subjects and groups, and
// the geometry of the check grid and the custom-group row.
#include "messages/CheckItemButton.h"
#include "messages/ComposeRequests.h"
#include "messages/CustomGroupButton.h"
#include "messages/CustomGroupTableViewCell.h"
#include "messages/SubjectCheckGridView.h"
#include "session/ClassIdText.h"

#include <gtest/gtest.h>

namespace
{

struct NoClassCase {
    const char* text;
    bool namesNoClass;
};

TEST(ClassIdTextTest, OnlyATextWithoutAnyIdMeansEveryClass)
{
    // A stored "5," names class 5: reading it as "all classes" would widen the recipients.
    const NoClassCase cases[] = {{"", true},    {" ", true},  {",", true},   {" , ,", true},
                                 {"5,", false}, {"5", false}, {"12", false}, {"101,201", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClassIdText::namesNoClass(QString::fromUtf8(c.text)), c.namesNoClass) << c.text;
    }
}

struct CoverCase {
    const char* chosen;
    bool coversTeacher; // the teacher teaches 101 and 201
};

TEST(ClassIdTextTest, EveryClassOnlyWhenTheDistinctIdsAreTheTeachersOwn)
{
    const QStringList teacher{"101", "201"};
    const CoverCase cases[] = {
        {"101,201,", true},     {"201,101", true}, {"101,101,", false}, // two parts, one class
        {"101,301,", false},    {"101,", false},   {"101,201,301,", false},
        {"101,,201,201", true}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassIdText::coversAll(ClassIdText::ids(QString::fromUtf8(c.chosen)), teacher),
                  c.coversTeacher)
            << c.chosen;
    }
    EXPECT_FALSE(ClassIdText::coversAll({}, {}));
    EXPECT_EQ(ClassIdText::ids(" 5,,5, 7,"), (QStringList{"5", "7"}));
}

TEST(ClassIdTextTest, PlanTimeIsReadAsFarAsItGoes)
{
    EXPECT_EQ(ClassIdText::planTimeText("2026-12-01T08:30:00.000"), "2026-12-01 08:30:00");
    EXPECT_EQ(ClassIdText::planTimeText("2026-12-01T08:30"), "2026-12-01 08:30");
    EXPECT_EQ(ClassIdText::planTimeText(""), "");
}

// The one rule both homework publishers use for the subjects chosen classes share: the ids
// every class has, then offered in the school's order under the school's names.
TEST(ComposeRequestsTest, CommonSubjectsNeedOneEntryPerClassAndFollowTheSchoolsList)
{
    struct Case {
        QStringList studyIds; // one per class
        int classCount;
        QStringList common;
    };
    const Case cases[] = {
        {{"1,2,3,", "2,3,4,"}, 2, {"2", "3"}},            // no empty id from the last comma
        {{"1,2,3,6,8,", "3,1,2,4,"}, 2, {"3", "1", "2"}}, // the last class's order
        {{"1,2,3,6,8,", "3,1,2,4,"}, 3, {}},              // a class without its entry
        {{"1,", "2,"}, 2, {}},                            // nothing shared
        {{"5,5,7", " 7,5,"}, 2, {"7", "5"}},              // repeats and blanks
        {{}, 0, {}},
    };
    for (const Case& c : cases) {
        QVariantList entries;
        for (const QString& ids : c.studyIds) {
            entries << QVariantMap{{"study_ids", ids}};
        }
        EXPECT_EQ(ComposeRequests::commonSubjectIds(entries, c.classCount), c.common)
            << c.studyIds.join('|').toStdString();
    }

    // The school lists 语文 1, 数学 2, 英语 3 (its id as a number), 美术 7; 99 is no subject of
    // the school's and is not offered.
    const QVariantList school{QVariantMap{{"study_id", 1}, {"study_name", "语文"}},
                              QVariantMap{{"study_id", 2}, {"study_name", "数学"}},
                              QVariantMap{{"study_id", "3"}, {"study_name", "英语"}},
                              QVariantMap{{"study_id", 7}, {"study_name", "美术"}}};
    EXPECT_EQ(ComposeRequests::subjectsInSchoolOrder(school, {"7", "99", "3", "1"}),
              (SubjectEntries{{"1", "语文"}, {"3", "英语"}, {"7", "美术"}}));
    EXPECT_TRUE(ComposeRequests::subjectsInSchoolOrder(school, {"99"}).isEmpty());
}

SubjectEntries entries(int count)
{
    SubjectEntries list;
    for (int i = 0; i < count; ++i) {
        list.append({QString::number(i + 1), QStringLiteral("科目%1").arg(i + 1)});
    }
    return list;
}

TEST(SubjectGridTest, LaysOutThreeToARowAndSizesTheRow)
{
    // Seven entries at w = 375 / 4: three rows, the seventh in the first column of the third.
    SubjectCheckGridView grid;
    grid.setModelArr(entries(7));
    ASSERT_EQ(grid.buttons().size(), 7);
    const qreal w = 375 / 4.0;
    EXPECT_EQ(grid.buttons().at(6)->geometry().topLeft(),
              QPoint(qRound(w / 6), qRound(2 * 2 * w / 3 + 5)));
    EXPECT_NEAR(SubjectCheckGridView::returnSelf_H_With_W(320, 7), 156.67, 0.01);
    EXPECT_EQ(SubjectCheckGridView::returnSelf_H_With_W(320, 0), 1);

    // A new list replaces the old buttons; ids still asked for stay ticked.
    grid.setSelected_ids("2,9,");
    grid.setModelArr(entries(3));
    ASSERT_EQ(grid.buttons().size(), 3);
    EXPECT_TRUE(grid.buttons().at(1)->isSelected());
    EXPECT_FALSE(grid.buttons().at(0)->isSelected());
}

TEST(SubjectGridTest, ReportsTicksAndSelectAll)
{
    SubjectCheckGridView grid;
    grid.setAllSelected(true); // before the grid exists: applied at the next layout
    grid.setModelArr(entries(3));
    EXPECT_TRUE(grid.isAllSelected());

    QList<std::pair<bool, QString>> reports;
    grid.pressButtonWithAllSelected([&](bool all, const QString& ids) {
        reports.append({all, ids});
    });
    grid.pressButton(grid.buttons().at(1));
    grid.pressButton(grid.buttons().at(1));
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports.at(0), std::make_pair(false, QString("1,3,")));
    EXPECT_EQ(reports.at(1), std::make_pair(true, QString("1,2,3,")));

    grid.setAllSelected(false);
    grid.pressButton(grid.buttons().at(2));
    grid.pressButton(grid.buttons().at(0));
    QStringList names;
    QString ids;
    grid.didFinishWithSubjectIDs([&](const QStringList& n, const QString& i) {
        names = n;
        ids = i;
    });
    EXPECT_EQ(names, (QStringList{"科目1", "科目3"})); // grid order, not tap order
    EXPECT_EQ(ids, "1,3,");
}

TEST(CustomGroupCellTest, TwoColumnsAndTapsReportTheTickedIndexes)
{
    auto make = [](int count) {
        QList<std::shared_ptr<CustomGroupModel>> models;
        for (int i = 0; i < count; ++i) {
            models.append(CustomGroupModel::fromDictionary(
                {{"id", 30 + i}, {"name", QStringLiteral("组%1").arg(i)}}));
        }
        return models;
    };
    CustomGroupTableViewCell cell;
    auto three = make(3);
    three.at(2)->setChoose(true);
    cell.setCustomGroupModels(three);
    ASSERT_EQ(cell.buttons().size(), 3);
    EXPECT_EQ(cell.buttons().at(0)->pos(), QPoint(16, 6));
    EXPECT_EQ(cell.buttons().at(1)->pos(), QPoint(172, 6));
    EXPECT_EQ(cell.buttons().at(2)->pos(), QPoint(16, 44));
    EXPECT_TRUE(cell.buttons().at(2)->isSelected());
    EXPECT_EQ(cell.maxHeight(), 76);

    QList<QList<int>> reports;
    cell.returnSelectGroups([&](const QList<int>& ticked) { reports.append(ticked); });
    // Laid out again: one button per group, so each index is reported once.
    cell.setCustomGroupModels(three);
    cell.buttonClick(cell.buttons().at(1));
    cell.buttonClick(cell.buttons().at(1));
    EXPECT_EQ(reports, (QList<QList<int>>{{1, 2}, {2}}));

    cell.setCustomGroupModels(make(1));
    EXPECT_EQ(cell.maxHeight(), 38);
    cell.setCustomGroupModels({});
    EXPECT_EQ(cell.maxHeight(), 0);
}

TEST(CustomGroupModelTest, NamesFollowTheIdsAndSkipUnknownGroups)
{
    const auto groups = CustomGroupModel::listFrom(
        {QVariantMap{{"id", 31}, {"name", "家委会"}}, QVariantMap{{"id", 32}, {"name", "教研组"}}});
    EXPECT_EQ(CustomGroupModel::namesForIds("32,99,31,", groups, false), "教研组 家委会 ");
    EXPECT_EQ(CustomGroupModel::namesForIds("", groups, true), "家长 ");
}

} // namespace
