#pragma once
// The error object that failures carry to reply blocks: a domain, a code, a localized
// description and (for network errors) a localized failure reason.
#include <QString>

struct Error {
    QString domain;
    int code = 0;
    QString localizedDescription;
    QString localizedFailureReason;

    bool operator==(const Error&) const = default;
};
