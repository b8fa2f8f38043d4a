#pragma once
// The deletion of a homework row (5/3) through the write flow, shared by the homework lists.
#include "study/HomeworkRequests.h"
#include "ui/BaseScreen.h"
#include "ui/ListScreenKit.h"
#include "ui/RowDeletion.h"

#include <functional>

namespace HomeworkDeletion
{
// Made for screen, whose list the kit refreshes when the answer leaves the row unknown.
inline RowDeletion* make(BaseScreen* screen, ListScreenKit* kit,
                         std::function<void(const QString& homeworkId)> removed)
{
    return new RowDeletion(
        screen, screen,
        [screen](const QString& id, WriteBlock done) {
            HomeworkRequests::deleteHomework(screen, id, std::move(done));
        },
        std::move(removed), [kit] { kit->beginRefreshing(); });
}
} // namespace HomeworkDeletion
