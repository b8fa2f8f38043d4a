#pragma once
// The observer that Connector::checkNetworkStatus started last, so that a test can stop it
// again; nullptr before the first start.
#include "net/XZReachability.h"

#include <memory>

std::shared_ptr<XZReachability> connectorNetworkStatusObserver();
