#pragma once
// A list screen opened from a results screen on one state: it takes what the drill-down was
// opened on (the whole state page, one group or one unit, with the date and buckets) by
// setter or as properties of the same names, and keeps it for the list above it.
#include "attendance/DrillDownValues.h"

#include <QDynamicPropertyChangeEvent>

template <class Base, class Group, class Unit> class DrillDownScreen : public Base
{
public:
    void setLookType(int lookType) { m_d.lookType = lookType; }
    void setOriginalArrays(const QList<Group>& groups) { m_d.originalArrays = groups; }
    void setGroupModel(const Group& group) { m_d.groupModel = group; }
    void setModel(const Unit& model) { m_d.model = model; }
    void setCurrentDate(const QString& date) { m_d.currentDate = date; }
    void setCurretTimeIv(const TeacherSharedSelections::TimeList& buckets)
    {
        m_d.curretTimeIv = buckets;
    }
    void setState(int state) { m_d.state = state; }

protected:
    using Base::Base;

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange) {
            DrillDownValues::applyProperty(
                m_d, this, static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName());
        }
        return Base::event(event);
    }

    DrillDown<Group, Unit> m_d;
};
