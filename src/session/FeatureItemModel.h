#pragma once
// One feature item id of the service, as a record of its own.
#include <QVariant>

struct FeatureItemModel {
    QVariant pop_item_id; // a number; invalid when none
};
