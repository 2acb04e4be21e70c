// Fuzz target: the settings reader on any bytes as the text of "d3d.ini" must neither crash nor read past them.
#include <cstddef>
#include <cstdint>

#include "common/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Settings settings;
    parseSettings(reinterpret_cast<const char*>(data), size, settings);
    return 0;
}
