// Writes every model and texture the game loads.
#include "assets/generator.h"

#include <filesystem>
#include <system_error>

#include "assets/models.h"
#include "assets/textures.h"

namespace assets {
namespace {

struct Model {
    const char* file;
    MeshBuilder (*make)(int detail);
    int detail;
};

// arena() has no levels of detail; the ignored parameter only makes it fit the `make` pointer in
// Model.
MeshBuilder makeArena(int) { return arena(); }

// Both assetFiles and writeAssets walk this table, so a row added here is written and listed in
// the same place.
const Model kModels[] = {
    {"models/block_low.x", brick, 0},  {"models/block_medium.x", brick, 1}, {"models/block_high.x", brick, 2},
    {"models/ball_low.x", ball, 0},    {"models/ball_medium.x", ball, 1},   {"models/ball_high.x", ball, 2},
    {"models/Arena.x", makeArena, 0},
};

// For "models/Arena.x" the slash is at 6 and the dot at 12, so 5 characters from 7 give "Arena". A
// name without a slash works too, because npos + 1 wraps to 0.
std::string stem(const std::string& file) {
    const size_t slash = file.rfind('/'), dot = file.rfind('.');
    return file.substr(slash + 1, dot - slash - 1);
}

}  // namespace

std::vector<std::string> assetFiles() {
    std::vector<std::string> files;
    for (const Model& model : kModels) files.push_back(model.file);
    // These names are kept apart from makeTextures, which decides what writeAssets really writes.
    // A texture added, renamed or moved there needs the same change here.
    for (const char* name : {"PAUSED", "LIFE", "CAMERAS", "DIGITS", "LOGO", "BAT", "FLOOR", "WATER1", "WATER2", "BALL",
                             "ARENA2", "ARENA3", "BLOCK1", "BLOCK2", "BLOCK3", "BLOCK4", "BLOCK5", "BLOCK6", "MARBLE",
                             "PATH", "CONCRETE", "GRASS", "WOOD", "WOOD2", "SKY", "WALL", "WALL2", "BRONZE", "GLASS",
                             "HEDGE", "BACKGROUND", "REDPAINT", "ROPE", "DIRT"})
        files.push_back(std::string("textures/") + name + ".bmp");
    return files;
}

// Stops at the first failure and leaves the files already written in place. The font is loaded
// before the first file is written. The returned messages are string literals, so the caller must
// not free them.
const char* writeAssets(const std::string& runDirectory, const std::string& fontPath) {
    std::error_code error;
    std::filesystem::create_directories(runDirectory + "/models", error);
    std::filesystem::create_directories(runDirectory + "/textures", error);
    if (error) return "cannot create the models and textures directories";
    Font bold;
    if (!bold.load(fontPath)) return "cannot read the lettering font";
    for (const Model& model : kModels) {
        // A name for the mesh that is a valid .x identifier.
        std::string name = stem(model.file);
        if (!writeFile(runDirectory + "/" + model.file, model.make(model.detail).xText(name))) return "cannot write a model";
    }
    for (const TextureFile& texture : makeTextures(bold))
        if (!writeFile(runDirectory + "/textures/" + texture.name, texture.image.bmp())) return "cannot write a texture";
    return nullptr;
}

}  // namespace assets
