#pragma once
// The terminal rows of the terminal lists and the cared-for children: TerminalRowModel (a row as
// the terminals of children or a class keep it), MyTerminalModel (the same row as the terminal
// list, the older pages and the binding keep it), the 7/45 and 7/37 reply, and CaredChildModel.
#include "terminal/model/TerminalRecord.h"

// Forms of a terminal ("type") and their icons.
namespace TerminalKind
{
constexpr int kCard = 0;
constexpr int kShoes = 1;
constexpr int kWatch = 2;
// "setting_mobile", "setting_shoes", "setting_watch"; empty for any other form.
QString iconName(int type);
} // namespace TerminalKind

class TerminalRowModel : public TerminalRecord<TerminalRowModel>
{
public:
    QString name;
    QString tel;
    QVariant bind_child_uid;
    QVariant type;
    QVariant bat;
    QString terminal_name;
    QString bind_child_name;
    int product_type_id = 0;
    QString real_name;
    QString imei;

    static std::span<const RecordField<TerminalRowModel>> fields();
    static std::span<const ChildField<TerminalRowModel>> children() { return noChildren(); }
};

class MyTerminalModel : public TerminalRecord<MyTerminalModel>
{
public:
    QString tel;
    QString name;
    QString imei;
    QString real_name;
    QString bat;
    QString type;
    QString psw;
    QString bind_child_uid;
    QString terminal_name;
    QString bind_child_name;
    int product_type_id = 0;

    // Bound to a child: bind_child_uid reads as a non-zero integer.
    bool isBound() const { return bind_child_uid.toLongLong() != 0; }
    // The SIM numbers of tel, split at "," with empty pieces dropped.
    QStringList phoneNumbers() const;

    static std::span<const RecordField<MyTerminalModel>> fields();
    static std::span<const ChildField<MyTerminalModel>> children() { return noChildren(); }
};

class ChildTerminalsModel : public TerminalRecord<ChildTerminalsModel>
{
public:
    std::optional<QList<TerminalRowModel>> allTerminalSelResult;
    std::optional<QList<TerminalRowModel>> strudentInfoByClassIDResultReturn;

    static std::span<const RecordField<ChildTerminalsModel>> fields() { return {}; }
    static std::span<const ChildField<ChildTerminalsModel>> children();
};

class CaredChildModel : public TerminalRecord<CaredChildModel>
{
public:
    QString real_name;
    QString grade_id;
    QString uid_child;
    QString school_id;
    QString class_id;
    QString birth;  // yyyyMMdd
    QString gender; // "1" male, anything else female
    QString class_name;
    QString study_num;
    QString school_name;
    QString genearch_name;
    QString grade_name;

    static std::span<const RecordField<CaredChildModel>> fields();
    static std::span<const ChildField<CaredChildModel>> children() { return noChildren(); }
};
