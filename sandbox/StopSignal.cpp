#include "sandbox/StopSignal.h"

#include <fcntl.h>
#include <unistd.h>

namespace sandbox
{

StopSignal::StopSignal()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        readFd_ = fds[0];
        writeFd_ = fds[1];
    }
}

StopSignal::~StopSignal()
{
    if (readFd_ >= 0) {
        close(readFd_);
    }
    if (writeFd_ >= 0) {
        close(writeFd_);
    }
}

void StopSignal::fire()
{
    if (writeFd_ >= 0) {
        const char byte = 1;
        // The byte is never read, so the pipe stays readable; a full pipe is already fired.
        [[maybe_unused]] const ssize_t written = write(writeFd_, &byte, 1);
    }
}

} // namespace sandbox
