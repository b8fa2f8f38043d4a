#pragma once
// SIGTERM and SIGINT end the program the orderly way: the event loop quits, so that what is
// cleaned up at the end (the push socket, pending settings) is cleaned up for them too.
class TerminationSignals
{
public:
    TerminationSignals() = delete;

    // Once the application exists; later calls do nothing.
    static void install();
};
