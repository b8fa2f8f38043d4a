#pragma once
// The main queue: work handed to the Qt event loop of the application's thread.
#include <functional>

// Queues fn on the main thread's event loop, also when called on the main thread.
void dispatchMain(std::function<void()> fn);
// Runs fn on the main thread after ms milliseconds.
void dispatchAfter(int ms, std::function<void()> fn);
// True when the caller runs on the application's main thread.
bool isMainThread();
