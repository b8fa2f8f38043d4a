#pragma once
// The identity area's command pairs: the identity choice (3/34), feature rights of teacher
// (7/3) and parent (7/44) identities, the teacher's classes (7/2), the school's classes (7/1)
// and the attendance time buckets (4/6). The rights granted and the time buckets are seed
// rows of this file.
//
// Rights: the teacher account gets every item a teacher screen checks (17, 19, 22, 88, 107,
// 111, 122, 123); the multi account's teacher identity lacks exam results (107) and location
// and family numbers (123), so refusals can be seen; parents get 1, 2, 3 and 6.
#include <memory>

namespace sandbox
{

class SandboxServer;
class SeedData;

void registerIdentityHandlers(SandboxServer& server, const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
