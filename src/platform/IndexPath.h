#pragma once
// A position in a sectioned list: section and row.

struct IndexPath {
    int section = 0;
    int row = 0;

    bool operator==(const IndexPath& o) const { return section == o.section && row == o.row; }
    bool operator!=(const IndexPath& o) const { return !(*this == o); }
    bool operator<(const IndexPath& o) const
    {
        return section != o.section ? section < o.section : row < o.row;
    }
};
