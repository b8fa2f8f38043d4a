#include "location/fence/FenceCellBase.h"

#include "location/LocationPictures.h"
#include "platform/Button.h"
#include "ui/RowActionButton.h"

FenceCellBase::FenceCellBase(const QString& reuseIdentifier)
    : SwipeActionCell(reuseIdentifier, ActionSpan::WholeRow)
{
    m_stateBtn = new Button(front());
    m_stateBtn->setObjectName(QStringLiteral("stateBtn"));
    m_stateBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FenceCellBase::setModel(const FenceModel& model)
{
    m_model = model;
    LocationPictures::showAlarm(m_stateBtn, model.alarm.toInt() != 0);
    fill(model);
}

void FenceCellBase::setRowActions(const IndexPath& path, int rowHeight, QObject* receiver,
                                  ActionBlock block)
{
    auto make = [&](int type) {
        return SwipeActionCell::makeAction(type, path.row, rowHeight, receiver,
                                           [path, block, type](RowActionButton*) {
                                               if (block) {
                                                   block(path, type == 1);
                                               }
                                           });
    };
    // The first is the rightmost: delete, then edit.
    setActions({make(0), make(1)});
}
