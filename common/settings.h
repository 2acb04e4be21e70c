// The settings record and its file "d3d.ini", shared by the game (reader) and the config tool (writer).
#pragma once

#include <d3d8.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The nineteen values of "d3d.ini", in file order. Defaults are the game's values before
// reading: everything 0 or false, waveHeight 1.
struct Settings {
    std::uint32_t adapter = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refreshRate = 0;
    D3DFORMAT backBufferFormat = D3DFMT_UNKNOWN;
    D3DFORMAT depthStencilFormat = D3DFMT_UNKNOWN;
    std::uint32_t filterMethod = 0;
    bool hardwareVertexProcessing = false;
    bool mipMapping = false;
    bool wBuffering = false;
    bool environmentMapping = false;
    std::uint32_t meshDetail = 0;
    bool hardwareLights = false;
    bool blendSrcColor = false;
    bool blendDestColor = false;
    bool blendDestSrcColor = false;
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
    float waveHeight = 1.0f;
};

inline constexpr const char* kSettingsFileName = "d3d.ini";

// Reads "d3d.ini" from the working directory into `settings`. Fields from the first value that
// does not parse on keep what they held. Returns null, or the message for a file that is
// missing or is not a regular file (a folder, a FIFO, a device), which is never waited on.
const char* readSettings(Settings& settings);

// Writes "d3d.ini" into the working directory: the whole file or, on any failure, nothing
// (the old file stays). Returns null, or a message saying what failed; then `failedFile`, when
// given, names the file that failed ("d3d.ini.tmp" or "d3d.ini") and errno says why.
const char* writeSettings(const Settings& settings, std::string* failedFile = nullptr);

// The reader and writer on a path of the caller's choosing; the two above use kSettingsFileName.
const char* readSettingsFrom(const char* path, Settings& settings);
const char* writeSettingsTo(const char* path, const Settings& settings, std::string* failedFile = nullptr);

// The reader on text in memory: what readSettingsFrom does once the file is open. Returns how
// many values it read; the fields from there on keep what they held.
std::size_t parseSettings(const char* text, std::size_t size, Settings& settings);

// The fields of the file, in its order, by their names in the record ("adapter", "width"...,
// "waveHeight"); null past the last. The reader and the writer go by the same table.
inline constexpr std::size_t kSettingsFieldCount = 19;
const char* settingsFieldName(std::size_t index);
