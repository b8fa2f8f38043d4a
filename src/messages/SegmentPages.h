#pragma once
// The titles of a segment control and what choosing one does, for the screens that switch
// pages with it. The control's data source and delegate name their calls alike, so they are
// two small objects here; attach() hands both to a control.
#include "ui/SegmentedControl.h"

#include <QStringList>
#include <functional>

class SegmentPages
{
public:
    SegmentPages(QStringList titles, std::function<void(int index)> chosen)
        : m_titles(std::move(titles)), m_chosen(std::move(chosen))
    {
    }

    void attach(SegmentedControl* control)
    {
        control->setDataSource(&m_titles);
        control->setDelegate(&m_chosen);
    }

private:
    struct Titles : SegmentedControlDataSource {
        explicit Titles(QStringList t) : titles(std::move(t)) {}
        int numberOfButtonInSegmentControl(SegmentedControl*) override
        {
            return int(titles.size());
        }
        QString segmentControl(SegmentedControl*, int index) override
        {
            return index >= 0 && index < titles.size() ? titles.at(index) : QString();
        }
        QStringList titles;
    };
    struct Chosen : SegmentedControlDelegate {
        explicit Chosen(std::function<void(int)> c) : chosen(std::move(c)) {}
        void segmentControl(SegmentedControl*, int selectedIndex) override
        {
            if (chosen) {
                chosen(selectedIndex);
            }
        }
        std::function<void(int)> chosen;
    };

    Titles m_titles;
    Chosen m_chosen;
};
