#pragma once
// One of the teacher's custom recipient groups (the 7/4 reply), with the tick the checkbox row
// keeps on it.
#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

class CustomGroupModel
{
public:
    // From {"id", "name"}; a missing or non-number id gives 0.
    static std::shared_ptr<CustomGroupModel> fromDictionary(const QVariantMap& dictionary);
    static QList<std::shared_ptr<CustomGroupModel>> listFrom(const QVariantList& entries);

    // The names of the ids, each followed by a blank, in the order of the ids; ids of groups
    // not in the list name nothing. withParents puts "家长 " first.
    static QString namesForIds(const QString& ids,
                               const QList<std::shared_ptr<CustomGroupModel>>& groups,
                               bool withParents);

    int id() const { return m_id; }
    void setId(int value) { m_id = value; }
    QString name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    bool isChoose() const { return m_choose; }
    void setChoose(bool value) { m_choose = value; }

private:
    int m_id = 0;
    QString m_name;
    bool m_choose = false;
};
