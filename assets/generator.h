// Writes every model and texture the game loads into a run directory.
#pragma once

#include <string>
#include <vector>

namespace assets {

// Writes "models/*.x" and "textures/*.bmp" under `runDirectory`, lettering with the bold
// TrueType font at `fontPath`. Returns null on success, else what failed. The output is the
// same bytes on every run.
const char* writeAssets(const std::string& runDirectory, const std::string& fontPath);

// The files writeAssets makes, relative to the run directory, in the order written.
std::vector<std::string> assetFiles();

}  // namespace assets
