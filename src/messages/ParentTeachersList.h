#pragma once
// The list a parent's contacts and the parent's picker share: the teachers of the current child
// in letter sections, filling the screen. It comes from its cache file, else from the service;
// a reload empties the file first, so it always asks the service. The screens keep what
// differs: what a tap or "完成" does.
#include <QPointer>
#include <QRect>
#include <functional>

class QWidget;
class TeacherSectionsTable;

class ParentTeachersList
{
public:
    // Builds the table on screen, which also owns the request; a pull runs refresh.
    void build(QWidget* screen, const QString& tableName, std::function<void()> refresh);
    void layout(const QRect& rect);

    void load();
    void reload();

    TeacherSectionsTable* table() const { return m_table; }

private:
    QPointer<QWidget> m_screen;
    TeacherSectionsTable* m_table = nullptr;
};
