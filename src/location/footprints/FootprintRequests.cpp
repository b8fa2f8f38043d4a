#include "location/footprints/FootprintRequests.h"

#include "net/Request.h"

void FootprintRequests::requestFootPrints(QObject* owner, const QString& imei,
                                          const QString& timeBegin, const QString& timeEnd,
                                          int positionType, ResultBlock<FootprintTrack> block)
{
    const QVariantMap context{{QStringLiteral("imei"), imei},
                              {QStringLiteral("time_begin"), timeBegin},
                              {QStringLiteral("time_end"), timeEnd},
                              {QStringLiteral("position_type"), positionType}};
    // A track of days is thousands of rows: read on the request layer's worker, each row
    // decoded when the replay first needs it.
    RequestOptions options;
    options.readContext = FootprintTrack::readContext;
    Request::send(owner, Request::make(15, 2, context), options,
                  [block = std::move(block)](const Reply& reply) {
                      Result<FootprintTrack> result;
                      result.error = reply.error;
                      if (reply.reply) {
                          result.value = FootprintTrack::fromContext(reply.context());
                      }
                      block(result);
                  });
}
