/*
 * Splits a reply for several units into five states and builds one page per state, each with two
 * lists of groups and callbacks for its taps. A tap first stores what was tapped, then calls
 * judgeGoToVC with the state; prepareDrillDown copies the stored values onto the next screen as
 * properties. The number labels are summed from the same groups the pages receive.
 */
#pragma once
// A results screen whose several-unit replies show as grouped state pages of type Page: it
// groups the reply's rows per state, sums the pages' totals, makes the pages and hands a
// drill-down list the page, group or unit it was opened on.
#include "attendance/AttendanceResultsBase.h"

#include <QPointer>
#include <optional>

// Page must name its Group, GroupList and UnitModel types and offer the setters and callbacks used
// below, as GroupedStateResultView does.
template <class Page> class GroupedAttendanceResults : public AttendanceResultsBase
{
public:
    using Group = typename Page::Group;
    using GroupList = typename Page::GroupList;
    using Unit = typename Page::UnitModel;

    // The five state pages of the last several-unit reply (none before it).
    Page* statePage(int page) const
    {
        // Gives null for an index outside 0 to 4 and for a page that does not exist.
        return page >= 0 && page < 5 ? static_cast<Page*>(m_statePages[page].data()) : nullptr;
    }

    void setMangyGradeScrollview(const QVariantList& rows) override
    {
        const std::array<QVariantList, 5> perState = beginManyUnits(rows);
        for (int k = 0; k < 5; ++k) {
            m_origina[k] = groupALlListState(perState[k]);
            // Parsed a second time rather than shared in purpose: a page empties groups of its
            // backup list as they close and refills them from the original list.
            m_backup[k] = groupALlListState(perState[k]);
        }
        refreshLabelNumber();

        // The callbacks hold a guarded pointer, so one that runs after this screen is gone does
        // nothing.
        const QPointer<GroupedAttendanceResults> self(this);
        for (int k = 0; k < 5; ++k) {
            auto* page = new Page(pagesHost());
            page->setObjectName(statePageName(k));
            page->setIndentity(k);
            page->returnDidHeaderView([self](int state, const GroupList& groups) {
                if (self) {
                    // The look type records what was tapped: 0 the whole-school header, 1 a
                    // group's header, 2 a unit's row. It is set with its values before
                    // judgeGoToVC, so that the drill-down finds them ready.
                    self->m_saveLookType = 0;
                    self->m_tempOrginalArrays = groups;
                    self->judgeGoToVC(state);
                }
            });
            page->returnDidTableHeaderView([self](int state, const Group& group) {
                if (self) {
                    self->m_saveLookType = 1;
                    self->m_tempGroupModel = group;
                    self->judgeGoToVC(state);
                }
            });
            page->returnDidTableCell([self](int state, const Group& group, const Unit& model) {
                if (self) {
                    self->m_saveLookType = 2;
                    self->m_tempGroupModel = group;
                    self->m_tempModel = model;
                    self->judgeGoToVC(state);
                }
            });
            page->setPullDownBlock([self] {
                if (self) {
                    self->requestData();
                }
            });
            page->setBackupA(m_backup[k]);
            page->setOriginalA(m_origina[k]);
            // Comes after both lists and the state index, because in GroupedStateResultView this
            // call reloads the table from them. A state without groups gets 0, hence no
            // whole-school header.
            page->setAllClass(m_origina[k].isEmpty() ? 0 : isAllClasses());
            page->show();
            m_statePages[k] = page;
        }
        layoutPages();
    }

protected:
    using AttendanceResultsBase::AttendanceResultsBase;

    // The reply's rows in groups, in the order the pages show them.
    virtual QVariantList orderGrouping(const QVariantList& rows) const = 0;

    // Values from earlier taps are not cleared, so after a row tap and then a group tap the model
    // property still holds the old unit; lookType tells which tap came last.
    void prepareDrillDown(ViewController* next) override
    {
        next->setProperty("lookType", m_saveLookType);
        next->setProperty("originalArrays", QVariant::fromValue(m_tempOrginalArrays));
        next->setProperty("groupModel",
                          m_tempGroupModel ? QVariant::fromValue(*m_tempGroupModel) : QVariant());
        // Before the first row tap there is no unit, and the property is given an invalid
        // QVariant.
        next->setProperty("model", m_tempModel ? QVariant::fromValue(*m_tempModel) : QVariant());
        next->setProperty("currentDate", m_currentDate);
        next->setProperty("curretTimeIv", QVariant::fromValue(m_currentTimeIv));
        next->setProperty("state", m_judgeState);
    }

private:
    GroupList groupALlListState(const QVariantList& rows) const
    {
        GroupList groups;
        for (const QVariant& group : orderGrouping(rows)) {
            groups.append(Group::fromDictionary(group.toMap()));
        }
        return groups;
    }

    // Adds up each state's groups from the original lists, so opening or closing groups on a page
    // does not alter the totals. Two groups with 4 and 3 in a state show "7".
    void refreshLabelNumber()
    {
        for (int k = 0; k < 5; ++k) {
            int sum = 0;
            for (const Group& group : m_origina[k]) {
                sum += StateGroupHeaderView::sumOf(group, k);
            }
            m_numberLabels[k]->setText(QString::number(sum));
        }
    }

    GroupList m_origina[5];
    // The starting lists handed to the pages, which take their own copies; later opening and
    // closing does not come back here.
    GroupList m_backup[5];
    GroupList m_tempOrginalArrays;
    std::optional<Group> m_tempGroupModel;
    std::optional<Unit> m_tempModel;
};
