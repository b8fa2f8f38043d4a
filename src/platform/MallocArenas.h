#pragma once
// Replies are parsed into maps and lists on the request layer's worker threads and handed to
// the main thread, which frees them. With glibc's default of one malloc arena per thread, a
// large reply grows the worker's arena, and freeing it from the main thread trims that arena
// again, so the next large reply pays for fresh pages once more: a 1 MB reply took several
// times its parse. One shared arena keeps freed memory for whichever thread asks next.
namespace MallocArenas
{
// Call first thing in main, before any thread starts. Does nothing where malloc is not glibc's.
void useOneArena();
} // namespace MallocArenas
