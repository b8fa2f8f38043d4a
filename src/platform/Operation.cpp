/*
 * Moves an operation through its flags: start() skips main() when already cancelled, yet sets
 * finished either way.
 */
#include "platform/Operation.h"

void Operation::cancel()
{
    if (m_finished.load()) {
        return;
    }
    m_cancelled.store(true);
}

void Operation::start()
{
    if (!m_cancelled.load()) {
        m_executing.store(true);
        main();
        m_executing.store(false);
    }
    m_finished.store(true);
}

void Operation::main()
{
    if (m_block) {
        m_block(*this);
    }
}
