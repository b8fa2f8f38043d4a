#pragma once
// The likers strip of a growth record: "赞" and the likers' round head pictures, six to a
// row, with a more button in place of the 51st. A tap on a head or on more goes to the owner.
#include "growth/record/GrowthRecordModel.h"
#include "ui/PhotoBrowsingView.h"

#include <functional>

class DataButton;

class GrowthLikersView : public PhotoBrowsingView
{
    Q_OBJECT
public:
    using Block = std::function<void(DataButton* button, bool isMore)>;

    explicit GrowthLikersView(QWidget* parent = nullptr);

    // Lays the strip out for the record (the owner makes a new strip for each record).
    void setModel(const GrowthRecordModel& model);
    void pressButton(Block block) { m_block = std::move(block); }
    void press(DataButton* button);

    // The strip's height for a record on this screen.
    static float returnSelf_H_With_W(float width, const GrowthRecordModel& model);
    // Side of a head picture and the gap between them.
    static double side();
    static double gap();

private:
    Block m_block;
};
