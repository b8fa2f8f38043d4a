#pragma once
// The seed's random numbers: a Mersenne Twister, whose output the standard fixes, reduced by
// plain arithmetic (the standard distributions differ between libraries), so a seed gives the
// same rows everywhere.
#include <QList>
#include <random>

namespace sandbox
{

class SeedRandom
{
public:
    explicit SeedRandom(quint32 seed) : engine_(seed) {}

    // 0 <= result < n (0 when n <= 0).
    int below(int n) { return n <= 0 ? 0 : int(engine_() % quint32(n)); }
    // from <= result <= to.
    int between(int from, int to) { return to <= from ? from : from + below(to - from + 1); }
    bool chance(int perMille) { return below(1000) < perMille; }
    template <typename T> const T& pick(const QList<T>& items)
    {
        return items.at(below(int(items.size())));
    }

private:
    std::mt19937 engine_;
};

} // namespace sandbox
