// The multimedia timer on the double's clock, which moves only when a test or Sleep moves it.
#include "fake_internal.h"

#include <mmsystem.h>

#include <algorithm>

namespace fake {
namespace {

struct Clock {
    DWORD now = 0;
    std::vector<UINT> periods;  // outstanding timeBeginPeriod calls
};

Clock& fakeClock() {
    static Clock instance;
    return instance;
}

const bool kRegistered = detail::onReset([] { fakeClock() = Clock{}; });

}  // namespace

namespace detail {
DWORD clockNow() { return fakeClock().now; }
}  // namespace detail

void setTime(DWORD milliseconds) { fakeClock().now = milliseconds; }

// Unsigned arithmetic: the clock wraps after 2^32 ms as the real one does.
void advanceTime(DWORD milliseconds) { fakeClock().now += milliseconds; }

}  // namespace fake

using namespace fake::detail;

DWORD WINAPI timeGetTime() noexcept {
    call("timeGetTime", {});
    return fake::fakeClock().now;
}

MMRESULT WINAPI timeBeginPeriod(UINT uPeriod) noexcept {
    if (FAILED(call("timeBeginPeriod", {dec(uPeriod)})) || uPeriod == 0) return TIMERR_NOCANDO;
    fake::fakeClock().periods.push_back(uPeriod);
    return TIMERR_NOERROR;
}

MMRESULT WINAPI timeEndPeriod(UINT uPeriod) noexcept {
    if (FAILED(call("timeEndPeriod", {dec(uPeriod)}))) return TIMERR_NOCANDO;
    std::vector<UINT>& periods = fake::fakeClock().periods;
    auto begun = std::find(periods.begin(), periods.end(), uPeriod);
    if (begun == periods.end()) return TIMERR_NOCANDO;
    periods.erase(begun);
    return TIMERR_NOERROR;
}

void WINAPI Sleep(DWORD dwMilliseconds) noexcept {
    call("Sleep", {dec(dwMilliseconds)});
    fake::advanceTime(dwMilliseconds);
}
