/*
 * Supplies message times from the replacement clock while one is set, otherwise from a running
 * timer.
 */
#include "platform/win/MessageClock.h"

#include <QElapsedTimer>

namespace {

std::function<DWORD()>& ReplacedClock()
{
    static std::function<DWORD()> clock;
    return clock;
}

} // namespace

DWORD GetMessageTime()
{
    if (const auto& clock = ReplacedClock())
        return clock();
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // Only the low 32 bits stay: 4294967296 ms reads as 0.
    return DWORD(quint64(timer.elapsed()));
}

void SetMessageClock(std::function<DWORD()> clock)
{
    ReplacedClock() = std::move(clock);
}
