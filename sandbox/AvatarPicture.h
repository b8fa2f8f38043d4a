#pragma once
// The default avatar pictures the sandbox's web root serves: a PNG drawn here, so that the
// service's own pictures are never needed.
#include <QByteArray>

namespace sandbox
{

class AvatarPicture
{
public:
    AvatarPicture() = delete;

    // A size x size RGB PNG: a head and shoulders on a light round background.
    static QByteArray png(int size);

    // Any width x height RGB picture from its raw rows (3 bytes a pixel, no filter bytes).
    static QByteArray pngFromRgb(int width, int height, const QByteArray& rgb);

private:
    // Raw rows already led by their filter byte.
    static QByteArray encode(int width, int height, const QByteArray& raw);
};

} // namespace sandbox
