/*
 * Builds the dormitory once, on the first get(), and hands every later caller the same object.
 */
#include "sandbox/handlers/LazyDormitory.h"

#include "sandbox/SeedFiles.h"

namespace sandbox
{

const SeedDormitory& LazyDormitory::get() const
{
    std::call_once(m_once, [this] {
        m_dorm =
            std::make_unique<SeedDormitory>(*m_seed, SeedFiles::load(QStringLiteral("dormitory")));
    });
    return *m_dorm;
}

} // namespace sandbox
