// The keys held and the mouse's sums, fed by the backend's events from any thread.
#include "platform/core/core_input_record.h"

#include <mutex>

#include "platform/core/core_input.h"

namespace platform_core {
namespace {

// Collects the keys, buttons and motion that backend events report and hands out copies to the
// devices. One mutex guards the whole record, so a reader never sees half of an update. Reading
// resets nothing, which lets several devices read independently.
struct Record {
    std::mutex mutex;
    std::array<BYTE, 256> keys{};
    MouseTotals mouse;
};

Record& record() {
    static Record* instance = new Record;  // outlives every thread that still feeds it at exit
    return *instance;
}

}  // namespace

std::array<BYTE, 256> keysHeld() noexcept {
    const std::lock_guard lock(record().mutex);
    return record().keys;
}

MouseTotals mouseTotals() noexcept {
    const std::lock_guard lock(record().mutex);
    return record().mouse;
}

void keyChanged(BYTE dik, bool down) noexcept {
    const std::lock_guard lock(record().mutex);
    record().keys[dik] = down ? 0x80 : 0x00;
}

void allKeysUp() noexcept {
    const std::lock_guard lock(record().mutex);
    record().keys.fill(0);
    // The motion sums stay: readers subtract their last values, so zeroing them would look like a
    // jump.
    record().mouse.buttons.fill(false);
}

void mouseMoved(std::int64_t dx, std::int64_t dy) noexcept {
    const std::lock_guard lock(record().mutex);
    // A negative step converts to its value modulo 2^64, so adding -1 lowers the sum by one
    // without signed overflow.
    record().mouse.x += static_cast<std::uint64_t>(dx);
    record().mouse.y += static_cast<std::uint64_t>(dy);
}

void wheelTurned(std::int64_t delta) noexcept {
    const std::lock_guard lock(record().mutex);
    record().mouse.wheel += static_cast<std::uint64_t>(delta);
}

void buttonChanged(int button, bool down) noexcept {
    if (button < 0 || button >= int(MouseTotals{}.buttons.size())) return;
    const std::lock_guard lock(record().mutex);
    record().mouse.buttons[size_t(button)] = down;
}

}  // namespace platform_core
