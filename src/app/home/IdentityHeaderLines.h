#pragma once
// The three lines that name the chosen identity in the home screen's and the Me tab's header:
// the school, the name line and the identity line.
#include "session/UserIdentity.h"

#include <QString>
#include <memory>
#include <optional>

struct IdentityHeaderLines {
    QString school;
    QString name;
    QString identity;

    // The user type of an identity; -1 for none or a missing type.
    static int userTypeOf(const std::shared_ptr<UserIdentity>& identity);

    // The lines of a teacher, a parent or an ordinary user; none for any other identity.
    static std::optional<IdentityHeaderLines>
    ofKnownType(const std::shared_ptr<UserIdentity>& identity);
    // The lines of every identity: the known types' own, and for the others their school,
    // their name (a line left empty when there is none) and their kind where it has a name.
    static IdentityHeaderLines of(const std::shared_ptr<UserIdentity>& identity);
};
