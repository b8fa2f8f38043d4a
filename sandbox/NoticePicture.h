#pragma once
// The pictures the sandbox's notices carry: a small drawn landscape per picture number, so that
// notices show real pictures without shipping any.
#include <QByteArray>

namespace sandbox
{

class NoticePicture
{
public:
    NoticePicture() = delete;

    // A PNG of picture number n (any number; colours repeat), full size or as a thumbnail.
    static QByteArray png(int n, bool thumbnail);
};

} // namespace sandbox
