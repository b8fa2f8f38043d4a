/*
 * Gives the terminal and child rows their key tables, through which TerminalRecord reads them from
 * replies and writes them into contexts. The two terminal rows share most keys but not the types:
 * type, bat and bind_child_uid are kept as received numbers in one and as text in the other.
 */
#include "terminal/model/TerminalRows.h"

#include <array>

QString TerminalKind::iconName(int type)
{
    switch (type) {
    case kCard:
        return QStringLiteral("setting_mobile");
    case kShoes:
        return QStringLiteral("setting_shoes");
    case kWatch:
        return QStringLiteral("setting_watch");
    default:
        return {};
    }
}

std::span<const RecordField<TerminalRowModel>> TerminalRowModel::fields()
{
    using M = TerminalRowModel;
    static const std::array table = {
        TERMINAL_TEXT(M, name),
        TERMINAL_TEXT(M, tel),
        TERMINAL_NUMBER(M, bind_child_uid),
        TERMINAL_NUMBER(M, type),
        TERMINAL_NUMBER(M, bat),
        TERMINAL_TEXT(M, terminal_name),
        TERMINAL_TEXT(M, bind_child_name),
        TERMINAL_INT(M, product_type_id),
        TERMINAL_TEXT(M, real_name),
        TERMINAL_TEXT(M, imei),
    };
    return table;
}

QStringList MyTerminalModel::phoneNumbers() const
{
    // A tel of "139,,138," gives "139" and "138", and an empty tel gives an empty list. Pieces are
    // not trimmed, so a blank after a comma stays in the number.
    return tel.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

std::span<const RecordField<MyTerminalModel>> MyTerminalModel::fields()
{
    using M = MyTerminalModel;
    // product_type_id is a plain int: a missing value leaves it at 0, and intOf hands out a valid
    // number even then.
    static const std::array table = {
        TERMINAL_TEXT(M, tel),
        TERMINAL_TEXT(M, name),
        TERMINAL_TEXT(M, imei),
        TERMINAL_TEXT(M, real_name),
        TERMINAL_TEXT(M, bat),
        TERMINAL_TEXT(M, type),
        TERMINAL_TEXT(M, psw),
        TERMINAL_TEXT(M, bind_child_uid),
        TERMINAL_TEXT(M, terminal_name),
        TERMINAL_TEXT(M, bind_child_name),
        TERMINAL_INT(M, product_type_id),
    };
    return table;
}

std::span<const ChildField<ChildTerminalsModel>> ChildTerminalsModel::children()
{
    using M = ChildTerminalsModel;
    // The strings are looked up exactly as written, so they must keep the service's spelling
    // letter for letter. A reply with just one of the lists leaves the other unset.
    static const std::array table = {
        many<TerminalRowModel, &M::allTerminalSelResult>("allTerminalSelResult"),
        many<TerminalRowModel, &M::strudentInfoByClassIDResultReturn>(
            "strudentInfoByClassIDResultReturn"),
    };
    return table;
}

std::span<const RecordField<CaredChildModel>> CaredChildModel::fields()
{
    using M = CaredChildModel;
    static const std::array table = {
        TERMINAL_TEXT(M, real_name),     TERMINAL_TEXT(M, grade_id),
        TERMINAL_TEXT(M, uid_child),     TERMINAL_TEXT(M, school_id),
        TERMINAL_TEXT(M, class_id),      TERMINAL_TEXT(M, birth),
        TERMINAL_TEXT(M, gender),        TERMINAL_TEXT(M, class_name),
        TERMINAL_TEXT(M, study_num),     TERMINAL_TEXT(M, school_name),
        TERMINAL_TEXT(M, genearch_name), TERMINAL_TEXT(M, grade_name),
    };
    return table;
}
