// The map and footprint requests against the key types the service reads, for identities that
// came from the service with their ids as numbers: the identity's uid and an IMEI go out as
// text, the child, pages, kinds and the position type as numbers.
#include "location/footprints/FootprintRequests.h"
#include "location/net/MapLocationRequests.h"
#include "session/IdentityServerFixture.h"

namespace
{

const QVariantMap kTeacher{{"uid", 1003}, {"user_type", 0}, {"school_id", 5}, {"uid_child", 0}};
const QVariantMap kParent{{"uid", 2001}, {"user_type", 1}, {"school_id", 5}, {"uid_child", 31}};

const auto kIgnore = [](auto&&...) {};

} // namespace

class LocationRequestTypesTest : public IdentityServerFixture
{
};

TEST_F(LocationRequestTypesTest, EveryRequestSendsTheKeyTypesTheServiceReads)
{
    using M = MapLocationRequests;
    const RequestCase cases[] = {
        {15, 1, kParent,
         [] {
             M::loadCurrentPosition(nullptr, {31, "860000000000031", 3, 1}, kIgnore);
         }},
        {15, 8, kParent, [] { M::loadMyDefaultTerminals(nullptr, kIgnore); }},
        {15, 4, kTeacher, [] { M::loadSchoolList(nullptr, 1, 2, 0, kIgnore); }},
        {15, 5, kTeacher, [] { M::searchStudents(nullptr, "张", kIgnore); }},
        {15, 2, kParent,
         [] {
             FootprintRequests::requestFootPrints(nullptr, "860000000000031", "2026-12-11 08:00:00",
                                                  "2026-12-11 09:00:00", 1, kIgnore);
         }},
    };
    for (const RequestCase& c : cases) {
        expectServiceKeyTypes(c.command, c.command2, c.identity, c.send);
    }
}
