#pragma once
// What the two fence rows share: the fence they show, the alarm icon, and the edit and delete
// buttons a swipe uncovers, which report to the list with the row's place.
#include "platform/IndexPath.h"
#include "terminal/model/FenceModels.h"
#include "ui/SwipeActionCell.h"

#include <functional>

class Button;

class FenceCellBase : public SwipeActionCell
{
    Q_OBJECT
public:
    // (row's place, true for edit / false for delete).
    using ActionBlock = std::function<void(const IndexPath& path, bool edit)>;

    Button* stateBtn() const { return m_stateBtn; }
    const FenceModel& model() const { return m_model; }
    void setModel(const FenceModel& model);
    // The buttons under the front, reporting for the row at path.
    void setRowActions(const IndexPath& path, int rowHeight, QObject* receiver, ActionBlock block);

protected:
    FenceCellBase(const QString& reuseIdentifier);
    virtual void fill(const FenceModel& model) = 0;

private:
    Button* m_stateBtn = nullptr;
    FenceModel m_model;
};
