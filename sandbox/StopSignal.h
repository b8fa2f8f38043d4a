#pragma once
// A one-shot signal that every blocking wait of the sandbox's threads also watches, so that
// stop() can end reads, writes, pauses and stalls at once. It is a pipe: readable once fired.
namespace sandbox
{

class StopSignal
{
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    bool isValid() const { return readFd_ >= 0; }
    int fd() const { return readFd_; } // for poll(): readable after fire()
    void fire();

private:
    int readFd_ = -1;
    int writeFd_ = -1;
};

} // namespace sandbox
