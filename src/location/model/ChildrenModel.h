#pragma once
// A child (or a student row of a school list) with the terminal it wears, as the map screens
// load and show it; filled from the service's position, list and terminal rows.
#include "location/model/TerminalModel.h"

#include <QString>
#include <QVariant>

#include <memory>

class ChildRowFields;
class TerminalRowModel;

class ChildrenModel
{
public:
    // Every text empty, the school stage "幼儿园", a fresh terminal.
    ChildrenModel();

    quint32 childId = 0;
    quint32 schoolId = 0;
    quint32 classId = 0;
    quint32 gradeId = 0;
    QString realNameText;
    QString classNameText;
    QString gradeNameText;
    QString telphoneText;
    QString studyTypeText;
    TerminalModel terminalModel;

    QString gradeTypeText() const { return m_gradeTypeText; }
    // 0 to 5 become the school stage's name; other whole numbers keep the given text; a
    // missing value or one that is not a number reads as 0.
    void setGradeTypeText(const QVariant& value);

    // "<stage><grade><class>班", without repeating a grade the class name already starts with
    // or a 班 it already ends with.
    QString classText() const;
    static QString classText(const QString& gradeType, const QString& gradeName,
                             const QString& className);

    // No position type yet: false; otherwise true unless the type names a base station.
    bool isGPSTypeData() const;

    // The position row fill (15/1 "position", 15/8 rows).
    static std::shared_ptr<ChildrenModel> fromPositionRow(const QVariantMap& row);
    // The school list row fill (15/4): "type" unchanged, no name fallback.
    static std::shared_ptr<ChildrenModel> fromListRow(const QVariantMap& row);
    static std::shared_ptr<ChildrenModel> fromListRow(const ChildRowFields& row);
    // The terminal list fill (7/45 "allTerminalSelResult"); none for a row bound to no child.
    static std::shared_ptr<ChildrenModel> fromTerminalRow(const TerminalRowModel& row);
    // The pupil search fill (15/5). Its plain "lat"/"lng" are the satellite's own WGS-84
    // position (converted to the service's datum here); "changed" rows give "*_baidu".
    static std::shared_ptr<ChildrenModel> fromSearchRow(const QVariantMap& row);

private:
    QString m_gradeTypeText;
};

using ChildrenModelPtr = std::shared_ptr<ChildrenModel>;

// Screens hand a child to one another as a property of this type.
Q_DECLARE_METATYPE(ChildrenModelPtr)
