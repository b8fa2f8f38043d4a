#pragma once
// Reads a school list reply's context (15/4) on the request layer's worker: its rows straight
// into children, member by member, with no map made for each row and none to free on the
// screen's thread. A list of hundreds of pupils then reaches the screen ready to draw.
#include "location/model/ChildrenModel.h"

#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class SchoolListReader
{
public:
    // The rows of a list, and the context's other members ("count").
    struct Rows {
        QList<ChildrenModelPtr> children;
        QVariantMap rest;
    };

    // The context's rows as a Rows variant; none for a text the generic parse is to read.
    static std::optional<QVariant> readContext(const QByteArray& utf8);
    // The rows of a context as readContext gave it or as the generic parse did.
    static Rows fromContext(const QVariant& context);
};

Q_DECLARE_METATYPE(SchoolListReader::Rows)
