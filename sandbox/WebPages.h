#pragma once
// Small pages standing in for the service's web sites (main site, shop, app download site,
// payment cashier), at the addresses the app opens. Each has links and buttons that call the
// app's "jsredirect" bridge, so the web screens can be tried against the sandbox.
#include "sandbox/HttpServer.h"

#include <optional>

namespace sandbox
{

// The page at path (any query, the path compared ignoring case); none when there is none.
std::optional<HttpServer::Response> webPage(const QByteArray& path);

} // namespace sandbox
