// What the texture loader does to a decoded image: colour key, resampling, mip levels and
// conversion into a texture format.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "platform/d3dx/bmp_file.h"

namespace d3dx {

// Texels equal to `key` in all 32 bits become 0x00000000; a key of 0 keys nothing.
void applyColorKey(Image& image, D3DCOLOR key);

// The image at another size with one of the D3DX_FILTER_ kinds (NONE, POINT, LINEAR,
// TRIANGLE, BOX; flags above the low byte ignored).
Image resample(const Image& source, uint32_t width, uint32_t height, DWORD filter);

// The next mip level (each side halved, at least 1) with the kind of MipFilter.
Image nextMipLevel(const Image& source, DWORD filter);

// Formats the loader can write.
bool canWrite(D3DFORMAT format);
uint32_t bytesPerTexel(D3DFORMAT format);

// Writes the image into locked memory of `format`, row by row `pitch` bytes apart; `dither`
// applies an ordered dither where the format has fewer than 8 bits a channel.
void writeTexels(const Image& image, D3DFORMAT format, bool dither, uint8_t* bits, int pitch);

}  // namespace d3dx
