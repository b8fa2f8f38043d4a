/*
 * Limits glibc's malloc to a single arena for the process.
 */
#include "platform/MallocArenas.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MallocArenas
{

void useOneArena()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace MallocArenas
