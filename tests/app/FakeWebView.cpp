#include "app/FakeWebView.h"

#include "app/web/WebViewLoader.h"

ScopedFakeWebViewFactory::ScopedFakeWebViewFactory()
{
    WebViewLoader::setFactoryForTesting(&factory);
}

ScopedFakeWebViewFactory::~ScopedFakeWebViewFactory()
{
    WebViewLoader::setFactoryForTesting(nullptr);
}
