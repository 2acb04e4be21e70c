// The thread's last-error slot and the one answer for entry points this layer does not serve.
#pragma once

#include <windows.h>

#include "platform/core/core_unsupported.h"

namespace platform_sdl {

// Every entry point the layer leaves out answers through here with its failure value.
using platform_core::unsupported;

}  // namespace platform_sdl
