#pragma once
// The observer that Connector::checkNetworkStatus started last, so that a test can stop it
// again; nullptr before the first start.
#include "net/HostReachability.h"

#include <memory>

std::shared_ptr<HostReachability> connectorNetworkStatusObserver();
