// Reading and writing "d3d.ini": nineteen values, one per line, in the record's field order.
#include "common/settings.h"

#include <windows.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <variant>

namespace {

// A float in the "C" format, the whole of [first, last) or nothing. The web toolchain's
// library has no floating-point from_chars and to_chars yet; there strtof and "%.6g" do the
// same in the "C" locale, which the programs never leave.
bool parseFloat(const char* first, const char* last, float& value) {
#if __cpp_lib_to_chars >= 201611L
    const std::from_chars_result result = std::from_chars(first, last, value);
    return result.ec == std::errc{} && result.ptr == last;
#else
    const std::string copy(first, last);  // strtof wants the text to end there
    char* end = nullptr;
    errno = 0;
    value = std::strtof(copy.c_str(), &end);
    return errno == 0 && end == copy.c_str() + copy.size();
#endif
}

// General notation with six significant digits, as a stream writes a float by default.
void appendFloat(std::string& text, float value) {
    char number[32];
#if __cpp_lib_to_chars >= 201611L
    const std::to_chars_result end = std::to_chars(number, number + sizeof number, value, std::chars_format::general, 6);
    text.append(number, end.ptr);
#else
    const int length = std::snprintf(number, sizeof number, "%.6g", static_cast<double>(value));
    text.append(number, static_cast<std::size_t>(length));
#endif
}

constexpr const char* kMissingFile = "Please run Tidra Zandor Config first.";
constexpr const char* kCreateFailed = "Create d3d.ini Failed.";
constexpr const char* kWriteFailed = "Write d3d.ini Failed.";
constexpr const char* kReplaceFailed = "Replace d3d.ini Failed.";

// A float's text longer than this is refused rather than buffered without end.
constexpr std::size_t kMaxFloatText = 512;

// Extraction with the rules of a C++ input stream in its default (decimal, "C") format: each
// value skips leading white space; the first value that does not parse puts the reader into
// the failed state, and from then on every extraction fails and leaves its field alone. The
// reader takes characters one at a time from `Source` (peek() and take(), -1 at the end), so
// it never holds more than a block of the file nor reads past the block of its last value.
// Kept on purpose: a bad value silently leaves the rest at defaults; see behaviour.md "A short
// or damaged d3d.ini".
template <class Source>
class SettingsReader {
public:
    explicit SettingsReader(Source& source) : source_(source) {}

    // Each extraction says whether its field was read.
    bool extractUnsigned(std::uint32_t& field) {
        std::uint32_t value = 0;
        if (!readUnsigned(value)) return false;
        field = value;
        return true;
    }

    bool extractFormat(D3DFORMAT& field) {
        std::uint32_t value = 0;
        if (!readUnsigned(value)) return false;
        field = static_cast<D3DFORMAT>(value);
        return true;
    }

    // A bool is a decimal number that must be 0 or 1.
    bool extractBool(bool& field) {
        std::uint32_t value = 0;
        bool negative = false;
        if (!readInteger(value, negative)) return false;
        if (value > 1 || (negative && value != 0)) {
            failed_ = true;
            return false;
        }
        field = value == 1;
        return true;
    }

    bool extractFloat(float& field) {
        if (!begin()) return false;
        std::string text;
        int c = peek();
        if (c == '+' || c == '-') text += static_cast<char>(take());
        bool mantissa = appendDigits(text);
        if (peek() == '.') {
            text += static_cast<char>(take());
            mantissa = appendDigits(text) || mantissa;
        }
        if (mantissa && (peek() == 'e' || peek() == 'E')) {
            text += static_cast<char>(take());
            c = peek();
            if (c == '+' || c == '-') text += static_cast<char>(take());
            appendDigits(text);
        }
        if (!mantissa || text.size() > kMaxFloatText) {
            failed_ = true;
            return false;
        }
        // from_chars takes no plus sign and ignores the locale, as the stream's "C" format does.
        const char* first = text.data();
        if (*first == '+') ++first;
        float value = 0.0f;
        if (!parseFloat(first, text.data() + text.size(), value)) {
            failed_ = true;
            return false;
        }
        field = value;
        return true;
    }

private:
    static constexpr int kEnd = -1;

    int peek() { return source_.peek(); }
    int take() { return source_.take(); }

    static bool isSpace(int c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    static bool isDigit(int c) { return c >= '0' && c <= '9'; }

    // Skips white space; false once the reader has failed or the file has ended.
    bool begin() {
        if (failed_) return false;
        while (isSpace(peek())) take();
        if (peek() == kEnd) {
            failed_ = true;
            return false;
        }
        return true;
    }

    bool appendDigits(std::string& text) {
        bool any = false;
        while (isDigit(peek())) {
            const int c = take();
            if (text.size() <= kMaxFloatText) text += static_cast<char>(c);
            any = true;
        }
        return any;
    }

    // An optional sign and decimal digits whose magnitude fits 32 bits.
    bool readInteger(std::uint32_t& magnitude, bool& negative) {
        if (!begin()) return false;
        const int c = peek();
        negative = c == '-';
        if (c == '+' || c == '-') take();
        std::uint64_t value = 0;
        bool any = false;
        bool overflow = false;
        while (isDigit(peek())) {
            value = value * 10 + static_cast<std::uint64_t>(take() - '0');
            if (value > UINT32_MAX) {
                overflow = true;
                value = UINT32_MAX;  // keeps the sum bounded over any number of digits
            }
            any = true;
        }
        if (!any || overflow) {
            failed_ = true;
            return false;
        }
        magnitude = static_cast<std::uint32_t>(value);
        return true;
    }

    // An unsigned field takes a minus sign as the negation modulo 2^32, as strtoul does.
    bool readUnsigned(std::uint32_t& value) {
        std::uint32_t magnitude = 0;
        bool negative = false;
        if (!readInteger(magnitude, negative)) return false;
        value = negative ? 0u - magnitude : magnitude;
        return true;
    }

    Source& source_;
    bool failed_ = false;
};

// Characters from text in memory.
class TextSource {
public:
    TextSource(const char* text, std::size_t size) : next_(text), end_(text + size) {}
    int peek() const { return next_ == end_ ? -1 : static_cast<unsigned char>(*next_); }
    int take() { return next_ == end_ ? -1 : static_cast<unsigned char>(*next_++); }

private:
    const char* next_;
    const char* end_;
};

// Characters from an open file, read a block at a time as the reader gets to them; a read
// that fails ends the file there.
class FileSource {
public:
    explicit FileSource(HANDLE file) : file_(file) {}
    int peek() { return available() ? static_cast<unsigned char>(block_[next_]) : -1; }
    int take() { return available() ? static_cast<unsigned char>(block_[next_++]) : -1; }

private:
    bool available() {
        if (next_ < size_) return true;
        if (ended_) return false;
        next_ = 0;
        size_ = 0;
        if (!ReadFile(file_, block_, sizeof block_, &size_, nullptr) || size_ == 0) ended_ = true;
        return next_ < size_;
    }

    HANDLE file_;
    char block_[4096];
    DWORD next_ = 0;
    DWORD size_ = 0;
    bool ended_ = false;
};

// One field of the file: its name in the record, where it lives, and whether the writer puts
// an unsigned field down as a signed number (as the tool's stream of ints does).
struct Field {
    const char* name;
    std::variant<std::uint32_t Settings::*, D3DFORMAT Settings::*, bool Settings::*, float Settings::*> member;
    bool writtenSigned;
};

// The nineteen fields in file order: the reader, the writer and their names go by this table.
const std::array<Field, kSettingsFieldCount> kFields = {{
    {"adapter", &Settings::adapter, true},
    {"width", &Settings::width, false},
    {"height", &Settings::height, false},
    {"refreshRate", &Settings::refreshRate, false},
    {"backBufferFormat", &Settings::backBufferFormat, true},
    {"depthStencilFormat", &Settings::depthStencilFormat, true},
    {"filterMethod", &Settings::filterMethod, true},
    {"hardwareVertexProcessing", &Settings::hardwareVertexProcessing, true},
    {"mipMapping", &Settings::mipMapping, true},
    {"wBuffering", &Settings::wBuffering, true},
    {"environmentMapping", &Settings::environmentMapping, true},
    {"meshDetail", &Settings::meshDetail, true},
    {"hardwareLights", &Settings::hardwareLights, true},
    {"blendSrcColor", &Settings::blendSrcColor, true},
    {"blendDestColor", &Settings::blendDestColor, true},
    {"blendDestSrcColor", &Settings::blendDestSrcColor, true},
    {"maxTextureWidth", &Settings::maxTextureWidth, false},
    {"maxTextureHeight", &Settings::maxTextureHeight, false},
    {"waveHeight", &Settings::waveHeight, false},
}};

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Reads the fields in order; returns how many were read before the first that did not parse.
template <class Source>
std::size_t extractSettings(Source& source, Settings& settings) {
    SettingsReader<Source> reader(source);
    std::size_t read = 0;
    for (const Field& field : kFields) {
        const bool ok = std::visit(
            Overloaded{[&](std::uint32_t Settings::*m) { return reader.extractUnsigned(settings.*m); },
                       [&](D3DFORMAT Settings::*m) { return reader.extractFormat(settings.*m); },
                       [&](bool Settings::*m) { return reader.extractBool(settings.*m); },
                       [&](float Settings::*m) { return reader.extractFloat(settings.*m); }},
            field.member);
        if (ok) ++read;
    }
    return read;
}

// A regular file opened for reading, or INVALID_HANDLE_VALUE. Opening never blocks, so a FIFO
// or a device of that name is refused rather than waited on.
// Changed on purpose: anything but a regular file reads as a missing one; see behaviour.md "A
// d3d.ini or a model or texture that is not a file".
HANDLE openRegularFile(const char* path) {
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || GetFileType(file) == FILE_TYPE_DISK) return file;
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
}

// Removes a file without disturbing errno, which still says why the step before failed.
void removeQuietly(const char* path) {
    const int error = errno;
    DeleteFileA(path);
    errno = error;
}

// The file's text: one line end (CR LF) before every value but the first, none after the last.
std::string settingsText(const Settings& s) {
    std::string text;
    for (const Field& field : kFields) {
        if (!text.empty()) text += "\r\n";
        std::visit(Overloaded{[&](std::uint32_t Settings::*m) {
                                  text += field.writtenSigned ? std::to_string(static_cast<std::int32_t>(s.*m))
                                                              : std::to_string(s.*m);
                              },
                              [&](D3DFORMAT Settings::*m) { text += std::to_string(static_cast<std::int32_t>(s.*m)); },
                              [&](bool Settings::*m) { text += s.*m ? '1' : '0'; },
                              [&](float Settings::*m) { appendFloat(text, s.*m); }},
                   field.member);
    }
    return text;
}

}  // namespace

std::size_t parseSettings(const char* text, std::size_t size, Settings& settings) {
    TextSource source(text, size);
    return extractSettings(source, settings);
}

const char* settingsFieldName(std::size_t index) { return index < kFields.size() ? kFields[index].name : nullptr; }

const char* readSettingsFrom(const char* path, Settings& settings) {
    const HANDLE file = openRegularFile(path);
    if (file == INVALID_HANDLE_VALUE) return kMissingFile;
    FileSource source(file);
    extractSettings(source, settings);
    CloseHandle(file);
    return nullptr;
}

const char* readSettings(Settings& settings) { return readSettingsFrom(kSettingsFileName, settings); }

// The text goes to a new file beside the target first and replaces it only once all of it is
// written, so a failed save leaves the old settings whole. Whatever stands under the
// temporary's name (a file left by a save that was cut short, a link) is removed first, never
// written through: only a file this save created is renamed into place.
// Changed on purpose: a save is whole or nothing and says when it failed; see behaviour.md
// "Saving the settings".
const char* writeSettingsTo(const char* path, const Settings& settings, std::string* failedFile) {
    const std::string text = settingsText(settings);
    const std::string temporary = std::string(path) + ".tmp";
    if (failedFile) *failedFile = temporary;
    errno = 0;
    const bool cleared = DeleteFileA(temporary.c_str());
    const int clearError = errno;
    const HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // What kept the old one from going says more than "File exists" (a folder, say).
        if (!cleared && clearError != 0 && clearError != ENOENT) errno = clearError;
        return kCreateFailed;
    }
    DWORD written = 0;
    const bool whole = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                       written == text.size();
    const bool closed = CloseHandle(file);
    if (!whole || !closed) {
        removeQuietly(temporary.c_str());
        return kWriteFailed;
    }
    if (!MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
        if (failedFile) *failedFile = path;
        removeQuietly(temporary.c_str());
        return kReplaceFailed;
    }
    if (failedFile) failedFile->clear();
    return nullptr;
}

const char* writeSettings(const Settings& settings, std::string* failedFile) {
    return writeSettingsTo(kSettingsFileName, settings, failedFile);
}
