// The Windows build's D3DX declarations: ours, over the toolchain's Direct3D 8 headers.
#pragma once
#include "../../include/d3dx8.h"
