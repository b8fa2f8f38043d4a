#include "location/screen/DefaultTerminalsLoader.h"

#include <memory>

namespace
{
struct Chain {
    QObject* owner = nullptr;
    int positionType = 1;
    quint32 uid = 0;
    DefaultTerminals terminals;
    std::optional<Error> error;
    QList<ChildrenModelPtr> positions;
    int next = 0;
    DefaultTerminalsLoader::Done done;
};

void step(const std::shared_ptr<Chain>& chain)
{
    if (chain->next >= chain->terminals.rows.size()) {
        chain->done(chain->positions, chain->terminals, chain->error);
        return;
    }
    const ChildrenModelPtr row = chain->terminals.rows.at(chain->next++);
    PositionQuery query;
    query.childId = chain->uid;
    query.imei = row->terminalModel.IMEIText;
    query.type = 3;
    query.positionType = chain->positionType;
    MapLocationRequests::loadCurrentPosition(
        chain->owner, query, [chain](const Result<QList<ChildrenModelPtr>>& result) {
            if (result.value) {
                chain->positions.append(*result.value);
            }
            step(chain);
        });
}
} // namespace

void DefaultTerminalsLoader::load(QObject* owner, int positionType, quint32 identityUid, Done done)
{
    auto chain = std::make_shared<Chain>();
    chain->owner = owner;
    chain->positionType = positionType;
    chain->uid = identityUid;
    chain->done = std::move(done);
    MapLocationRequests::loadMyDefaultTerminals(
        owner, [chain](const Result<DefaultTerminals>& result) {
            chain->error = result.error;
            if (result.value) {
                chain->terminals = *result.value;
            }
            if (result.error) {
                chain->done({}, chain->terminals, chain->error);
                return;
            }
            step(chain);
        });
}
