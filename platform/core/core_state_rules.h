// The Direct3D 8 rules of device states: the render and texture-stage states that exist, their
// defaults after creation and Reset, and the values a stage state refuses.
#pragma once

#include "platform/core/core_caps.h"

#include <d3d8.h>

#include <array>

namespace platform_core {

constexpr UINT kRenderStateCount = 256;
constexpr UINT kStageStateCount = 32;
using RenderStates = std::array<DWORD, kRenderStateCount>;
using StageStates = std::array<DWORD, kStageStateCount>;

// Every render state at its default; ZENABLE is TRUE only with an automatic depth buffer.
void setRenderDefaults(RenderStates& states, bool depthBuffer) noexcept;
// Every state of one stage at its default (stage 0 modulates, the others are disabled).
void setStageDefaults(StageStates& states, DWORD stage) noexcept;

// Whether Direct3D 8 has a render state of this number; Set and Get refuse the others.
bool knownRenderState(DWORD state) noexcept;
// Whether the stage is one of the eight and the type a texture-stage state (12 is unused).
bool knownStageState(DWORD stage, DWORD type) noexcept;
// What SetTextureStageState refuses whatever the backend draws.
HRESULT checkStageState(DWORD stage, DWORD type, DWORD value) noexcept;

}  // namespace platform_core
