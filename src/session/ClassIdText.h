#pragma once
// The rules for the comma-separated class-id texts that travel between the compose screen, its
// choosers and the publish requests. Every comparison works on the distinct, non-empty ids, so
// a trailing comma or a repeated id never widens the recipients.
#include <QSet>
#include <QString>
#include <QStringList>

class ClassIdText
{
public:
    ClassIdText() = delete;

    // The ids of the text in order: parts trimmed of blanks, empty parts dropped, repeats
    // dropped ("5,,5, 7," gives 5 and 7).
    static QStringList ids(const QString& text);

    // True when the text names no class at all (empty, blanks, commas): a stored item without
    // classes went to every class of the teacher. "5," names class 5.
    static bool namesNoClass(const QString& text);

    // True when the chosen ids are exactly the teacher's ids, whatever their order or
    // repetitions; an empty teacher list is never covered.
    static bool coversAll(const QStringList& chosen, const QStringList& all);

    // True when both texts name the same ids, whatever their order or repetitions.
    static bool sameIds(const QString& a, const QString& b);

    // The activity publish time as the requests send it: "T" becomes a blank and the text is cut
    // to 19 characters ("yyyy-MM-dd HH:mm:ss"); a shorter text is kept as far as it goes.
    static QString planTimeText(const QString& planTime);
};
