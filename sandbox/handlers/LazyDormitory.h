#pragma once
// The generated dormitory, made on first use: generating it reads the school days, which makes
// the seed's swipes, and most sandboxes never ask for a dormitory pair.
#include "sandbox/SeedDormitory.h"

#include <memory>
#include <mutex>

namespace sandbox
{

class LazyDormitory
{
public:
    explicit LazyDormitory(std::shared_ptr<SeedData> seed) : m_seed(std::move(seed)) {}

    const SeedDormitory& get() const;

private:
    std::shared_ptr<SeedData> m_seed;
    mutable std::once_flag m_once;
    mutable std::unique_ptr<SeedDormitory> m_dorm;
};

} // namespace sandbox
