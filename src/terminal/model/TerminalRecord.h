#pragma once
// The one set of mapping rules of the terminal and geofence models. A model lists its text and
// number fields in a RecordField table and its nested models and model lists in a child table;
// this base reads a reply into it and writes its request context from those two tables only.
//
// Reading never fails: anything that is not a dictionary gives the model's initial values, a
// missing key (or JSON null) leaves its field alone, a list from a non-array stays unset and a
// non-dictionary element becomes an empty model. Writing leaves out every field that holds
// nothing. The name in a table is the key on the wire, which is how a key table ("id" for a
// field named identity) is expressed.
#include "session/RecordField.h"

#include <QByteArray>
#include <QList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <span>

template <class Model> struct ChildField {
    const char* name;
    std::function<void(Model&, const QVariant&)> fill;
    // The context value; invalid when the field holds nothing.
    std::function<QVariant(const Model&)> context;
};

template <class Model> class TerminalRecord
{
public:
    // A model from a reply value; initial values only when it is not a dictionary.
    static Model fromReply(const QVariant& value)
    {
        Model model;
        if (value.typeId() != QMetaType::QVariantMap) {
            return model;
        }
        const QVariantMap map = value.toMap();
        RecordFields::fill<Model>(model, Model::fields(), map, QString());
        for (const ChildField<Model>& child : Model::children()) {
            const auto it = map.constFind(QLatin1String(child.name));
            if (it != map.constEnd()) {
                child.fill(model, *it);
            }
        }
        return model;
    }

    // One model per element of an array; none when the value is not an array.
    static std::optional<QList<Model>> listFromReply(const QVariant& value)
    {
        if (value.typeId() != QMetaType::QVariantList) {
            return std::nullopt;
        }
        QList<Model> list;
        for (const QVariant& element : value.toList()) {
            list.append(fromReply(element));
        }
        return list;
    }

    // The request context: every field that holds a value under its key.
    QVariantMap context() const
    {
        const Model& model = self();
        QVariantMap map;
        for (const auto& field : Model::fields()) {
            const QVariant value = field.get(model);
            if (value.isValid()) {
                map.insert(QLatin1String(field.name), value);
            }
        }
        for (const ChildField<Model>& child : Model::children()) {
            const QVariant value = child.context(model);
            if (value.isValid()) {
                map.insert(QLatin1String(child.name), value);
            }
        }
        return map;
    }

    static QVariantList contextList(const QList<Model>& list)
    {
        QVariantList out;
        for (const Model& model : list) {
            out.append(model.context());
        }
        return out;
    }

    // Accessors the field tables point at, so that a model can keep plain data members.
    template <QString Model::*M> QString textOf() const { return self().*M; }
    template <QString Model::*M> void setTextOf(const QString& value) { self().*M = value; }
    template <QVariant Model::*M> QVariant numberOf() const { return self().*M; }
    template <QVariant Model::*M> void setNumberOf(const QVariant& value) { self().*M = value; }
    template <int Model::*M> QVariant intOf() const { return self().*M; }
    template <int Model::*M> void setIntOf(const QVariant& value)
    {
        if (value.isValid()) {
            self().*M = int(value.toLongLong());
        }
    }

    // A nested model held in an optional member.
    template <class Child, std::optional<Child> Model::*M>
    static ChildField<Model> one(const char* name)
    {
        return {name,
                [](Model& model, const QVariant& value) {
                    if (value.typeId() == QMetaType::QVariantMap) {
                        model.*M = Child::fromReply(value);
                    }
                },
                [](const Model& model) {
                    return model.*M ? QVariant((model.*M)->context()) : QVariant();
                }};
    }

    // A list of models held in an optional member.
    template <class Child, std::optional<QList<Child>> Model::*M>
    static ChildField<Model> many(const char* name)
    {
        return {name,
                [](Model& model, const QVariant& value) {
                    if (auto list = Child::listFromReply(value)) {
                        model.*M = *list;
                    }
                },
                [](const Model& model) {
                    return model.*M ? QVariant(Child::contextList(*(model.*M))) : QVariant();
                }};
    }

    static std::span<const ChildField<Model>> noChildren() { return {}; }

private:
    const Model& self() const { return static_cast<const Model&>(*this); }
    Model& self() { return static_cast<Model&>(*this); }
};

// Field table entries over plain members of a TerminalRecord model.
#define TERMINAL_TEXT(Model, member)                                                               \
    RecordField<Model>::text(#member, &Model::template textOf<&Model::member>,                     \
                             &Model::template setTextOf<&Model::member>)
#define TERMINAL_NUMBER(Model, member)                                                             \
    RecordField<Model>::number(#member, &Model::template numberOf<&Model::member>,                 \
                               &Model::template setNumberOf<&Model::member>)
#define TERMINAL_NUMBER_AS(Model, key, member)                                                     \
    RecordField<Model>::number(key, &Model::template numberOf<&Model::member>,                     \
                               &Model::template setNumberOf<&Model::member>)
#define TERMINAL_INT(Model, member)                                                                \
    RecordField<Model>::number(#member, &Model::template intOf<&Model::member>,                    \
                               &Model::template setIntOf<&Model::member>)
