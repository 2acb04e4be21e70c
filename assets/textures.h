// The game's 34 textures: a summer pool garden, the bricks, the ball and bat, the overlays.
#pragma once

#include <string>
#include <vector>

#include "assets/canvas.h"
#include "assets/lettering.h"

namespace assets {

struct TextureFile {
    std::string name;  // "PAUSED.bmp" ...
    Canvas image;
};

// Every texture, in the order the game loads them. `bold` is the lettering font.
std::vector<TextureFile> makeTextures(const Font& bold);

}  // namespace assets
