#pragma once
// The pictures of the sandbox's growth records: a drawn child's picture (a sun, a house and
// balloons in colours of their own per number), so that records show real pictures without
// shipping any.
#include <QByteArray>

namespace sandbox
{

class GrowthPicture
{
public:
    GrowthPicture() = delete;

    // A PNG of picture number n, full size or as a square thumbnail.
    static QByteArray png(int n, bool thumbnail);
};

} // namespace sandbox
