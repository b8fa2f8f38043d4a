#pragma once
// One grade with the teacher's classes in it, as the class choosers show and mark it.
// Main thread only.
#include "session/DetailClassModel.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class GradeGroupModel
{
public:
    using ClassList = QList<std::shared_ptr<DetailClassModel>>;

    // From {"group": [class dictionaries], "group_name": text}; flags start false.
    static std::shared_ptr<GradeGroupModel> fromDictionary(const QVariantMap& dictionary);

    // Keyed archive ("group", "group_name", "open", "check") for deep copies.
    QVariantMap encodeWithCoder() const;
    static std::shared_ptr<GradeGroupModel> initWithCoder(const QVariantMap& coder);

    ClassList group() const { return m_group; }
    void setGroup(const ClassList& value) { m_group = value; }
    QString group_name() const { return m_group_name; }
    void setGroup_name(const QString& value) { m_group_name = value; }
    bool isOpen() const { return m_open; }
    void setOpen(bool value) { m_open = value; }
    bool isCheck() const { return m_check; }
    void setCheck(bool value) { m_check = value; }

private:
    ClassList m_group;
    QString m_group_name;
    bool m_open = false;
    bool m_check = false;
};
