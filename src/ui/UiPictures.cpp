#include "ui/UiPictures.h"

#include <QtCore/qresource.h>
#include <mutex>

static void registerUiPictures()
{
    Q_INIT_RESOURCE(UiPictures);
}

void initUiPictures()
{
    static std::once_flag once;
    std::call_once(once, registerUiPictures);
}
