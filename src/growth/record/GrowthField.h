#pragma once
// The accessors of a growth model's text field and its row in the model's field table, so that
// the three models declare a field once and map, archive and copy it through RecordField.
#include "session/RecordField.h"

#define GROWTH_TEXT_FIELD(name)                                                                    \
public:                                                                                            \
    QString name() const                                                                           \
    {                                                                                              \
        return m_##name;                                                                           \
    }                                                                                              \
    void set_##name(const QString& value)                                                          \
    {                                                                                              \
        m_##name = value;                                                                          \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    QString m_##name;

#define GROWTH_FIELD_ROW(Model, name)                                                              \
    RecordField<Model>::text(#name, &Model::name, &Model::set_##name)
