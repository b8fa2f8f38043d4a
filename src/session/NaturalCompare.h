#pragma once
// Text order in which runs of digits compare by their numeric value, so that class names sort
// as people read them ("9班" before "10班").
#include <QString>

class NaturalCompare
{
public:
    NaturalCompare() = delete;

    // Negative, zero or positive as a sorts before, with or after b. Texts that differ only in
    // leading zeros are ordered by their plain text so that only equal texts compare equal.
    static int compare(const QString& a, const QString& b);
};
