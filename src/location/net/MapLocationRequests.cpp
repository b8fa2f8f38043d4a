/*
 * Builds the map's requests and turns each raw reply into typed results. A call puts together a
 * context, partly from the signed-in user, sends it with a service and command number, and hands
 * over a callback that reads the reply and passes the outcome on. Row lists go through the fills
 * of ChildrenModel, or through SchoolListReader for the long school list. The results differ in
 * how they show a missing reply: some leave the value unset, others give an empty list beside the
 * error, so callers need to know which kind they hold.
 */
#include "location/net/MapLocationRequests.h"

#include "location/net/SchoolListReader.h"
#include "net/Request.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

namespace
{
// Copies the named identity fields into a new context. Without a signed-in user the context is
// empty and the callers still send their request, just without these fields. A name that is not
// one of the four below is skipped, so a new field needs a branch here as well as its name in the
// call.
QVariantMap identityContext(std::initializer_list<const char*> keys)
{
    QVariantMap context;
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (!identity) {
        return context;
    }
    for (const char* key : keys) {
        const QString name = QLatin1String(key);
        if (name == QLatin1String("uid")) {
            context.insert(name, identity->uid());
        } else if (name == QLatin1String("school_id")) {
            context.insert(name, identity->school_id());
        } else if (name == QLatin1String("user_type")) {
            context.insert(name, identity->user_type());
        } else if (name == QLatin1String("uid_child")) {
            context.insert(name, identity->uid_child());
        }
    }
    return context;
}

// Keeps the order of the rows and skips elements that are not maps. A missing or unsuitable array
// converts to an empty list, so the caller gets no models rather than an error.
QList<ChildrenModelPtr> rowsOf(const QVariant& array,
                               ChildrenModelPtr (*fill)(const QVariantMap& row))
{
    QList<ChildrenModelPtr> models;
    for (const QVariant& row : array.toList()) {
        if (row.typeId() == QMetaType::QVariantMap) {
            models.append(fill(row.toMap()));
        }
    }
    return models;
}
} // namespace

void MapLocationRequests::clearAllRemoteNotification(QObject* owner)
{
    QVariantMap context = identityContext({"uid_child", "user_type", "school_id"});
    context.insert(QStringLiteral("message_type_id"), 15);
    RequestOptions options;
    options.useIndicator = false;
    Request::send(owner, Request::make(18, 14, context), options, [](const Reply&) {});
}

void MapLocationRequests::loadShoolData(QObject* owner, ResultBlock<SchoolPlace> block)
{
    // The block is moved into the callback because the answer comes after this function has
    // returned.
    Request::send(owner, Request::make(7, 36, {}), [block = std::move(block)](const Reply& reply) {
        Result<SchoolPlace> result{std::nullopt, reply.error};
        if (reply.reply) {
            const QVariantMap context = reply.context().toMap();
            // Missing fields read as 0 or empty text, so a value being present does not prove that
            // the reply held a position.
            result.value = SchoolPlace{context.value(QStringLiteral("lat")).toDouble(),
                                       context.value(QStringLiteral("lng")).toDouble(),
                                       context.value(QStringLiteral("radius")).toInt(),
                                       context.value(QStringLiteral("address")).toString()};
        }
        block(result);
    });
}

void MapLocationRequests::loadCurrentPosition(QObject* owner, const PositionQuery& query,
                                              ResultBlock<QList<ChildrenModelPtr>> block)
{
    const QVariantMap context{{QStringLiteral("uid_child"), query.childId},
                              {QStringLiteral("imei"), query.imei},
                              {QStringLiteral("type"), query.type},
                              {QStringLiteral("position_type"), query.positionType}};
    Request::send(owner, Request::make(15, 1, context),
                  [block = std::move(block)](const Reply& reply) {
                      // The list is filled in even when the request failed, so callers must look
                      // at the error to tell a failure from a child without a position.
                      block({rowsOf(reply.context().toMap().value(QStringLiteral("position")),
                                    &ChildrenModel::fromPositionRow),
                             reply.error});
                  });
}

void MapLocationRequests::loadMyDefaultTerminals(QObject* owner,
                                                 ResultBlock<DefaultTerminals> block)
{
    Request::send(owner, Request::make(15, 8, identityContext({"uid"})),
                  [block = std::move(block)](const Reply& reply) {
                      DefaultTerminals terminals;
                      const QVariantList rows =
                          reply.context()
                              .toMap()
                              .value(QStringLiteral("mapGetChildIMEIByUidResult"))
                              .toList();
                      for (const QVariant& row : rows) {
                          const QVariantMap map = row.toMap();
                          // Counted before the IMEI test below: a row with count 2 and no IMEI
                          // still sets the flag although the row itself is left out.
                          if (map.value(QStringLiteral("count")).toInt() > 1) {
                              terminals.anyChildWithSeveral = true;
                          }
                          ChildrenModelPtr model = ChildrenModel::fromPositionRow(map);
                          // This also drops an element that is not a map, since it converts to an
                          // empty map and gives a model without an IMEI.
                          if (!model->terminalModel.IMEIText.isEmpty()) {
                              terminals.rows.append(model);
                          }
                      }
                      block({terminals, reply.error});
                  });
}

void MapLocationRequests::readDefaultTerminal(
    quint32 childId, std::function<void(const std::optional<QString>& imei)> answer)
{
    RequestOptions quietly;
    quietly.useIndicator = false;
    quietly.useErrorAlertView = false;
    // The owner is null, so no object's lifetime is named to bound the answer; whatever the
    // callback captures has to stay valid by itself.
    Request::send(nullptr, Request::make(15, 8, identityContext({"uid"})), quietly,
                  [childId, answer = std::move(answer)](const Reply& reply) {
                      const QVariant rows = reply.context().toMap().value(
                          QStringLiteral("mapGetChildIMEIByUidResult"));
                      // The type test separates a reply without the list, which counts as a failed
                      // read, from an empty list, which passes on to the loop and ends as "no
                      // terminal".
                      if (reply.error || rows.typeId() != QMetaType::QVariantList) {
                          answer(std::nullopt);
                          return;
                      }
                      for (const QVariant& row : rows.toList()) {
                          const ChildrenModelPtr model =
                              ChildrenModel::fromPositionRow(row.toMap());
                          // The first row of the child decides. If that row has no IMEI the answer
                          // is an empty text, the same as for a child not listed.
                          if (model->childId == childId) {
                              answer(model->terminalModel.IMEIText);
                              return;
                          }
                      }
                      answer(QString());
                  });
}

void MapLocationRequests::loadSchoolList(QObject* owner, int io, int page, int positionType,
                                         ResultBlock<SchoolListPage> block)
{
    QVariantMap context = identityContext({"uid", "school_id"});
    context.insert(QStringLiteral("size"), kPageSize);
    context.insert(QStringLiteral("index"), page);
    context.insert(QStringLiteral("io"), io);
    context.insert(QStringLiteral("type"), 0);
    context.insert(QStringLiteral("position_type"), positionType);
    // A school's list may be hundreds of pupils: read on the request layer's worker.
    RequestOptions options;
    // Since this runs on the worker, it must not touch widgets or other main-thread state; the
    // callback below picks up what it prepared.
    options.readContext = SchoolListReader::readContext;
    Request::send(owner, Request::make(15, 4, context), options,
                  [block = std::move(block), io](const Reply& reply) {
                      Result<SchoolListPage> result{std::nullopt, reply.error};
                      if (reply.reply) {
                          // Not const, so that the children can be moved into the page instead of
                          // copied.
                          SchoolListReader::Rows rows =
                              SchoolListReader::fromContext(reply.context());
                          // The page carries the io it was asked with, so a caller that has
                          // requests for both lists under way can tell which one this answers. A
                          // missing count reads as 0 even when there are rows.
                          result.value =
                              SchoolListPage{io, std::move(rows.children),
                                             rows.rest.value(QStringLiteral("count")).toInt()};
                      }
                      block(result);
                  });
}

void MapLocationRequests::searchStudents(QObject* owner, const QString& name,
                                         ResultBlock<QList<ChildrenModelPtr>> block)
{
    QVariantMap context = identityContext({"uid", "school_id"});
    context.insert(QStringLiteral("student_name"), name);
    Request::send(owner, Request::make(15, 5, context),
                  [block = std::move(block)](const Reply& reply) {
                      Result<QList<ChildrenModelPtr>> result{std::nullopt, reply.error};
                      if (reply.reply) {
                          // Here the context itself is the array, with no key around it. A reply
                          // without matches gives an empty list, while no reply leaves the value
                          // unset, so callers can tell the two apart.
                          result.value = rowsOf(reply.context(), &ChildrenModel::fromSearchRow);
                      }
                      block(result);
                  });
}
