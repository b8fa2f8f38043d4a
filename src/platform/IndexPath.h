#pragma once
// A position in a sectioned list: section and row.
#include <compare>

struct IndexPath {
    int section = 0;
    int row = 0;
    auto operator<=>(const IndexPath&) const = default;
};
