// The loader fixtures of tests/data, read whole.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Builds fixture paths under ZANDOR_TEST_DATA without checking that the file exists, and gives
// files or text as byte vectors.
inline std::string dataPath(const std::string& name) { return std::string(ZANDOR_TEST_DATA) + "/" + name; }

inline std::vector<uint8_t> dataFile(const std::string& name) {
    // A file that cannot be opened reads as an empty vector.
    std::ifstream in(dataPath(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
