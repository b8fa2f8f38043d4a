#pragma once
// The deletion of a homework row (5/3) through the write flow, shared by the homework lists.
#include "study/HomeworkRequests.h"
#include "ui/BaseScreen.h"
#include "ui/RowDeletion.h"

#include <functional>

namespace HomeworkDeletion
{
// Made for screen, whose back button waits for the deletion or leaves during it.
inline RowDeletion* make(BaseScreen* screen, std::function<void(const QString& homeworkId)> removed,
                         WriteFlowBinding::Back back)
{
    return new RowDeletion(
        screen, screen, QStringLiteral("homework"),
        [screen](const QString& id, WriteBlock done) {
            HomeworkRequests::deleteHomework(screen, id, std::move(done));
        },
        std::move(removed), back);
}
} // namespace HomeworkDeletion
