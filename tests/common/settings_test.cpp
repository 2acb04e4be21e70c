// "d3d.ini": what the reader makes of every kind of file, the exact bytes the writer produces,
// and that a failed save leaves the old file whole.
#include "common/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// All nineteen fields with their names, so that a mismatch names the field.
std::string describe(const Settings& s) {
    // The fields go into one line of text, so two records are compared as strings. Bools print as
    // 0 or 1 and the formats as their numbers. waveHeight prints with the stream's six significant
    // digits, so two floats that differ only beyond those compare as equal here.
    std::ostringstream out;
    out << "adapter=" << s.adapter << " width=" << s.width << " height=" << s.height
        << " refreshRate=" << s.refreshRate << " backBufferFormat=" << s.backBufferFormat
        << " depthStencilFormat=" << s.depthStencilFormat << " filterMethod=" << s.filterMethod
        << " hardwareVertexProcessing=" << s.hardwareVertexProcessing
        << " mipMapping=" << s.mipMapping << " wBuffering=" << s.wBuffering
        << " environmentMapping=" << s.environmentMapping << " meshDetail=" << s.meshDetail
        << " hardwareLights=" << s.hardwareLights << " blendSrcColor=" << s.blendSrcColor
        << " blendDestColor=" << s.blendDestColor << " blendDestSrcColor=" << s.blendDestSrcColor
        << " maxTextureWidth=" << s.maxTextureWidth << " maxTextureHeight=" << s.maxTextureHeight
        << " waveHeight=" << s.waveHeight;
    return out.str();
}

// The record of the example file: 0, 1024, 768, 85, 22, 77, 1, 1, 1, 0, 1, 2, 1, 1, 1, 1,
// 2048, 2048, 1.
Settings exampleSettings() {
    // All nineteen fields are assigned, in the order they have in the file, so no default of
    // Settings can hide behind the example. The two format constants stand for the 22 and 77 of
    // the text.
    Settings s;
    s.adapter = 0;
    s.width = 1024;
    s.height = 768;
    s.refreshRate = 85;
    s.backBufferFormat = D3DFMT_X8R8G8B8;
    s.depthStencilFormat = D3DFMT_D24X8;
    s.filterMethod = 1;
    s.hardwareVertexProcessing = true;
    s.mipMapping = true;
    s.wBuffering = false;
    s.environmentMapping = true;
    s.meshDetail = 2;
    s.hardwareLights = true;
    s.blendSrcColor = true;
    s.blendDestColor = true;
    s.blendDestSrcColor = true;
    s.maxTextureWidth = 2048;
    s.maxTextureHeight = 2048;
    s.waveHeight = 1.0f;
    return s;
}

// The first n fields of the example, the rest at the defaults.
Settings exampleUpTo(int n) {
    // The test n > k copies the field at zero-based place k of the file. exampleUpTo(12) thus ends
    // with meshDetail, place 11, and leaves hardwareLights at its default. With n at 0 the result
    // is a plain default record, and from 19 on it is the whole example. The lines must stay in
    // file order, or the rows that stop early would expect the wrong fields.
    const Settings e = exampleSettings();
    Settings s;
    if (n > 0) s.adapter = e.adapter;
    if (n > 1) s.width = e.width;
    if (n > 2) s.height = e.height;
    if (n > 3) s.refreshRate = e.refreshRate;
    if (n > 4) s.backBufferFormat = e.backBufferFormat;
    if (n > 5) s.depthStencilFormat = e.depthStencilFormat;
    if (n > 6) s.filterMethod = e.filterMethod;
    if (n > 7) s.hardwareVertexProcessing = e.hardwareVertexProcessing;
    if (n > 8) s.mipMapping = e.mipMapping;
    if (n > 9) s.wBuffering = e.wBuffering;
    if (n > 10) s.environmentMapping = e.environmentMapping;
    if (n > 11) s.meshDetail = e.meshDetail;
    if (n > 12) s.hardwareLights = e.hardwareLights;
    if (n > 13) s.blendSrcColor = e.blendSrcColor;
    if (n > 14) s.blendDestColor = e.blendDestColor;
    if (n > 15) s.blendDestSrcColor = e.blendDestSrcColor;
    if (n > 16) s.maxTextureWidth = e.maxTextureWidth;
    if (n > 17) s.maxTextureHeight = e.maxTextureHeight;
    if (n > 18) s.waveHeight = e.waveHeight;
    return s;
}

// Nineteen values with CR LF between them and none after the last. The final character is the
// waveHeight, and the write rows rely on that: they cut one character off the end and put another
// number in its place.
const std::string kExampleText =
    "0\r\n1024\r\n768\r\n85\r\n22\r\n77\r\n1\r\n1\r\n1\r\n0\r\n1\r\n2\r\n1\r\n1\r\n1\r\n1\r\n"
    "2048\r\n2048\r\n1";

// The record comes in by value, so the change touches a copy and the result can stand directly in
// a table row. A plain function pointer takes only lambdas without captures, so a row has to spell
// out its numbers inside the lambda.
Settings with(Settings s, void (*change)(Settings&)) {
    change(s);
    return s;
}

// Gives a test a folder and the path of the one d3d.ini in it. Tests put bytes there with
// writeFile or the writer under test, and look at the result with fileBytes or the reader.
class SettingsFile : public ::testing::Test {
protected:

    // Binary mode keeps CR and LF exactly as the row spells them. Opening truncates whatever the
    // previous row left, and the stream closes on return, so the bytes are in the file before the
    // reader opens it.
    void writeFile(const std::string& bytes) const {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // Reads in binary so that line ends can be compared byte for byte. A file that cannot be
    // opened gives an empty string rather than an error.
    std::string fileBytes() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The three members are initialised in the order they are declared: dir is taken from folder_,
    // and path from dir. Moving one above its source would read an object that is not yet built.
    TestFolder folder_{"settings", TestFolder::Enter::no};
    fs::path dir = folder_.path();
    std::string path = (dir / "d3d.ini").string();
};

// want is the complete record expected from a read into default Settings, so it also says which
// fields must stay untouched.
struct ReadRow {
    const char* name;
    std::string text;
    Settings want;
};

// Runs each text through both the file reader and the in-memory parser and expects the same record
// from them. Odd content is not an error here: the reader returns null even for an empty file or
// junk, and only the fields tell how far it got.
TEST_F(SettingsFile, ReadsEveryKindOfFileWithoutComplaint) {
    // Reading goes field by field and stops at the first value it can't take; earlier fields stay
    // set and later ones keep their defaults. With a 2 as the eighth value, a bool, seven fields
    // are read, hence exampleUpTo(7). In "0 1024x768 85" the 1024 still counts and the x stops the
    // next field, hence exampleUpTo(2). The binary row passes its length of 18 because the text
    // holds zero bytes, at which a plain C string would end.
    const ReadRow rows[] = {
        {"the example file as the tool writes it", kExampleText, exampleSettings()},
        {"line ends of LF alone",
         "0\n1024\n768\n85\n22\n77\n1\n1\n1\n0\n1\n2\n1\n1\n1\n1\n2048\n2048\n1", exampleSettings()},
        {"values separated by blanks and tabs, with a trailing line end",
         "  0 1024\t768 85 22 77 1 1 1 0 1 2 1 1 1 1 2048 2048 1\r\n", exampleSettings()},
        {"only twelve values", "0\r\n1024\r\n768\r\n85\r\n22\r\n77\r\n1\r\n1\r\n1\r\n0\r\n1\r\n2",
         exampleUpTo(12)},
        {"a bool of 2 stops the reading at that field",
         "0\r\n1024\r\n768\r\n85\r\n22\r\n77\r\n1\r\n2\r\n1\r\n0\r\n1\r\n2\r\n1\r\n1\r\n1\r\n1\r\n"
         "2048\r\n2048\r\n1",
         exampleUpTo(7)},
        {"a bool written as a word is refused",
         "0 1024 768 85 22 77 1 1 true 0 1 2 1 1 1 1 2048 2048 1", exampleUpTo(8)},
        {"a bool of -1 is refused", "0 1024 768 85 22 77 1 1 1 -1 1 2 1 1 1 1 2048 2048 1",
         exampleUpTo(9)},
        {"twenty and more values: the extra ones are never read",
         kExampleText + "\r\n7\r\n8\r\nnot a number\r\n", exampleSettings()},
        {"waveHeight 1.5", "0 1024 768 85 22 77 1 1 1 0 1 2 1 1 1 1 2048 2048 1.5",
         with(exampleSettings(), [](Settings& s) { s.waveHeight = 1.5f; })},
        {"waveHeight with an exponent and a plus sign",
         "0 1024 768 85 22 77 1 1 1 0 1 2 1 1 1 1 2048 2048 +25e-1",
         with(exampleSettings(), [](Settings& s) { s.waveHeight = 2.5f; })},
        {"waveHeight beyond a float's range keeps 1",
         "0 1024 768 85 22 77 1 1 1 0 1 2 1 1 1 1 2048 2048 1e39", exampleUpTo(18)},
        {"waveHeight that is only a point keeps 1", "0 1024 768 85 22 77 1 1 1 0 1 2 1 1 1 1 2048 2048 .",
         exampleUpTo(18)},
        {"an empty file", "", Settings{}},
        {"a file of line ends only", "\r\n\r\n\n", Settings{}},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), Settings{}},
        {"a number followed by junk stops at the junk", "0 1024x768 85", exampleUpTo(2)},
        {"the largest 32-bit value is read", "4294967295 4294967295",
         with(Settings{}, [](Settings& s) { s.adapter = s.width = 4294967295u; })},
        {"a number too large for 32 bits stops the reading", "0 4294967296 768", exampleUpTo(1)},
        {"a number of a hundred digits stops the reading", "0 " + std::string(100, '9') + " 768",
         exampleUpTo(1)},
        {"a negative unsigned value wraps, as the platform's conversion does", "-1 -1024 +768",
         with(Settings{}, [](Settings& s) {
             s.adapter = 4294967295u;
             // Minus 1024 modulo 2 to the power of 32: 4294967296 - 1024 = 4294966272.
             s.width = 4294966272u;
             s.height = 768;
         })},
        {"a lone minus sign stops the reading", "0 - 768", exampleUpTo(1)},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(row.text);
        // A new default record for the row, so a field the reader skipped shows its default and
        // not a value from the row before.
        Settings got;
        EXPECT_EQ(readSettingsFrom(path.c_str(), got), nullptr);
        EXPECT_EQ(describe(got), describe(row.want)) << "from the file";
        Settings parsed;
        // The size is passed along with the pointer because the binary row has zero bytes inside
        // it.
        parseSettings(row.text.data(), row.text.size(), parsed);
        EXPECT_EQ(describe(parsed), describe(row.want)) << "from memory";
    }
}

// Values far into a file are read as they come, past any one block of it.
TEST_F(SettingsFile, ReadsValuesBeyondTheFirstBlocks) {
    // Puts 5000 blanks before each of the nineteen values, which makes 95,000 blanks and 33
    // digits. A reader that looked only at the first few thousand bytes would miss even the second
    // value, 1024, which starts at byte 10,001.
    std::string text;
    for (const char* value : {"0", "1024", "768", "85", "22", "77", "1", "1", "1", "0", "1", "2", "1", "1", "1", "1",
                              "2048", "2048", "1"})
        text += std::string(5000, ' ') + value;
    writeFile(text);
    Settings got;
    ASSERT_EQ(readSettingsFrom(path.c_str(), got), nullptr);
    EXPECT_EQ(describe(got), describe(exampleSettings()));
}

// make puts something other than a regular file at the path it is given, which must be free at
// that moment.
struct NotAFileRow {
    const char* name;
    void (*make)(const std::string& path);
};

// Anything but a regular file under the name is refused at once, as a missing file is: a FIFO
// nobody writes to would otherwise hold the game before its window for good, and a device
// such as /dev/zero would feed it without end.
TEST_F(SettingsFile, AnythingButARegularFileIsRefusedWithoutWaiting) {
    const NotAFileRow rows[] = {
        {"a FIFO", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& at) { fs::create_directory(at); }},
        {"a link to a device of endless zeros", [](const std::string& at) { fs::create_symlink("/dev/zero", at); }},
    };
    for (const NotAFileRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row made, since mkfifo and the link can't be created over an
        // existing name. remove_all takes away a link itself and does not follow it, so the device
        // behind the last row is not touched.
        fs::remove_all(path);
        row.make(path);
        // Starts from the example rather than the defaults, so a refused read that reset or
        // overwrote a field would show up in the comparison.
        Settings got = exampleSettings();
        EXPECT_STREQ(readSettingsFrom(path.c_str(), got), "Please run Tidra Zandor Config first.");
        EXPECT_EQ(describe(got), describe(exampleSettings()));
    }
}

// The message is the return value, and null would mean success. The caller's record must come back
// as it went in, so it starts with values that differ from the defaults.
TEST_F(SettingsFile, MissingFileAsksForTheConfigToolAndChangesNothing) {
    Settings got = exampleSettings();
    const char* message = readSettingsFrom(path.c_str(), got);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, "Please run Tidra Zandor Config first.");
    EXPECT_EQ(describe(got), describe(exampleSettings()));
}

TEST_F(SettingsFile, ReadingFromTheWorkingDirectory) {
    // The working directory belongs to the whole process, so it is saved here and put back below.
    // The checks in between are EXPECTs, which let the test go on to the restoring line after a
    // mismatch; an ASSERT would return before it.
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    Settings got;
    // No file exists yet in the folder, so this first read has to fail. The write then creates it
    // under the fixed name, and the second read fills the same record.
    const char* missing = readSettings(got);
    EXPECT_STREQ(missing, "Please run Tidra Zandor Config first.");
    EXPECT_EQ(writeSettings(exampleSettings()), nullptr);
    EXPECT_EQ(readSettings(got), nullptr);
    fs::current_path(previous);
    // The file is checked through the fixture's own path, which proves that the functions without
    // a path argument used d3d.ini in the working directory.
    EXPECT_EQ(describe(got), describe(exampleSettings()));
    EXPECT_EQ(fileBytes(), kExampleText);
}

// text is the whole expected file, compared byte for byte, line ends included.
struct WriteRow {
    const char* name;
    Settings record;
    std::string text;
};

TEST_F(SettingsFile, WritesExactlyTheseBytes) {
    // Rows that change only waveHeight drop the last character of the example text, its "1", and
    // append the new number. The float is written with six significant digits and no padding: 2.0
    // becomes "2" and 1234567 becomes "1.23457e+06".
    const WriteRow rows[] = {
        {"the example record", exampleSettings(), kExampleText},
        {"the defaults", Settings{}, "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                                     "0\r\n0\r\n0\r\n0\r\n0\r\n1"},
        {"waveHeight Large", with(exampleSettings(), [](Settings& s) { s.waveHeight = 1.5f; }),
         kExampleText.substr(0, kExampleText.size() - 1) + "1.5"},
        {"waveHeight Very Large is the single character 2",
         with(exampleSettings(), [](Settings& s) { s.waveHeight = 2.0f; }),
         kExampleText.substr(0, kExampleText.size() - 1) + "2"},
        {"waveHeight with more digits than six keeps six significant ones",
         with(exampleSettings(), [](Settings& s) { s.waveHeight = 1234567.0f; }),
         kExampleText.substr(0, kExampleText.size() - 1) + "1.23457e+06"},
        {"signed fields are written signed, unsigned ones not",
         with(Settings{}, [](Settings& s) {
             // The same bits come out differently by field. adapter, backBufferFormat,
             // filterMethod and meshDetail are written as signed numbers, so 4294967295 becomes
             // -1, 0xFFFFFFFE becomes -2 and 4294967293 becomes -3. width and maxTextureHeight
             // stay unsigned and keep 4294967295.
             s.adapter = 4294967295u;
             s.width = 4294967295u;
             s.backBufferFormat = static_cast<D3DFORMAT>(0xFFFFFFFEu);
             s.filterMethod = 4294967295u;
             s.meshDetail = 4294967293u;
             s.maxTextureHeight = 4294967295u;
         }),
         "-1\r\n4294967295\r\n0\r\n0\r\n-2\r\n0\r\n-1\r\n0\r\n0\r\n0\r\n0\r\n-3\r\n0\r\n0\r\n0\r\n0\r\n"
         "0\r\n4294967295\r\n1"},
    };
    for (const WriteRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(writeSettingsTo(path.c_str(), row.record), nullptr);
        EXPECT_EQ(fileBytes(), row.text);
    }
}

TEST_F(SettingsFile, FileSizeIsTheValueTextsPlusThirtySixBytesOfLineEnds) {
    ASSERT_EQ(writeSettingsTo(path.c_str(), exampleSettings()), nullptr);
    // Nineteen values have eighteen gaps of two bytes, which is the 36. For the example the values
    // take 33 characters, so the file is 69 bytes long. A line end after the last value would make
    // it 38, which the final check also rules out.
    const std::string bytes = fileBytes();
    std::size_t valueBytes = 0;
    for (char c : bytes)
        if (c != '\r' && c != '\n') ++valueBytes;
    EXPECT_EQ(bytes.size(), valueBytes + 36);
    EXPECT_NE(bytes.back(), '\n');
}

TEST_F(SettingsFile, WhatTheToolWritesTheGameReadsBack) {
    const Settings records[] = {
        exampleSettings(),
        with(exampleSettings(), [](Settings& s) {
            // Ten fields differ from the example. Of the three blend flags only blendDestColor is
            // turned off, so a mix-up with either of its neighbours would change the record read
            // back.
            s.adapter = 3;
            s.refreshRate = 0;
            s.backBufferFormat = D3DFMT_R5G6B5;
            s.depthStencilFormat = D3DFMT_D16;
            s.filterMethod = 2;
            s.hardwareVertexProcessing = false;
            s.wBuffering = true;
            s.meshDetail = 0;
            s.blendDestColor = false;
            s.waveHeight = 1.5f;
        }),
        with(Settings{}, [](Settings& s) { s.waveHeight = 2.0f; }),
    };
    for (const Settings& record : records) {
        SCOPED_TRACE(describe(record));
        ASSERT_EQ(writeSettingsTo(path.c_str(), record), nullptr);
        Settings got;
        ASSERT_EQ(readSettingsFrom(path.c_str(), got), nullptr);
        EXPECT_EQ(describe(got), describe(record));
    }
}

TEST_F(SettingsFile, ReplacesAnOlderLongerFileWhole) {
    // The old file is 69 + 2 + 4096 = 4167 bytes long, while the defaults take only 55, so the new
    // content is far shorter than what it replaces.
    writeFile(kExampleText + "\r\n" + std::string(4096, '7'));
    ASSERT_EQ(writeSettingsTo(path.c_str(), Settings{}), nullptr);
    // Starts away from the defaults, so the defaults expected below can only come from the file.
    Settings got = exampleSettings();
    ASSERT_EQ(readSettingsFrom(path.c_str(), got), nullptr);
    EXPECT_EQ(describe(got), describe(Settings{}));
    EXPECT_FALSE(fs::exists(path + ".tmp")) << "the temporary file was left behind";
}

struct SaveFailureRow {
    const char* name;
    void (*prepare)(const fs::path& dir);  // the obstacle, in the folder of d3d.ini
    const char* message;
    const char* failedFile;  // the file the failure names, in that folder
    int error;               // and the errno that says why
};

// A failed save leaves the old file as it was and leaves no temporary behind, and it names the
// step and the file that failed.
TEST_F(SettingsFile, FailedSaveLeavesTheOldFileAndNamesWhatFailed) {
    // The two obstacles hit different steps of the save. The first blocks creating the temporary,
    // so the failure names d3d.ini.tmp; the second lets the temporary be written and blocks
    // putting it in place, so the failure names d3d.ini.
    const SaveFailureRow rows[] = {
        {"a folder stands under the temporary's name",
         [](const fs::path& at) { fs::create_directory(at / "d3d.ini.tmp"); }, "Create d3d.ini Failed.", "d3d.ini.tmp",
         EISDIR},
        {"a folder with contents stands under the file's name",
         [](const fs::path& at) {
             // The regular file written just before must go first, as a folder can't be made under
             // a name already in use. The inner folder gives the check after the save something to
             // find.
             fs::remove(at / "d3d.ini");
             fs::create_directories(at / "d3d.ini" / "inside");
         },
         "Replace d3d.ini Failed.", "d3d.ini", EISDIR},
    };
    for (const SaveFailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the folder together with the last row's obstacle and builds it anew, so each row
        // begins with just the example file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeFile(kExampleText);
        row.prepare(dir);
        std::string failedFile;
        // The filesystem calls above may leave an old errno behind. With zero here, the value
        // checked after the save comes from the save.
        errno = 0;
        EXPECT_STREQ(writeSettingsTo(path.c_str(), Settings{}, &failedFile), row.message);
        EXPECT_EQ(errno, row.error) << "errno says why";
        EXPECT_EQ(failedFile, (dir / row.failedFile).string());
        // In the first row d3d.ini is still the old file and must hold its old bytes. In the
        // second row a folder stands there, so its contents are checked instead.
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(fileBytes(), kExampleText);
        } else {
            EXPECT_TRUE(fs::is_directory(fs::path(path) / "inside"));
        }
        // In the first row the obstacle itself bears the temporary's name and stays, so only the
        // other row can ask that nothing is left there.
        if (row.failedFile != std::string("d3d.ini.tmp")) {
            EXPECT_FALSE(fs::exists(path + ".tmp")) << "the temporary file was left behind";
        }
    }

    // No folder to write into at all.
    const std::string nowhere = (dir / "no such folder" / "d3d.ini").string();
    std::string failedFile;
    EXPECT_STREQ(writeSettingsTo(nowhere.c_str(), exampleSettings(), &failedFile), "Create d3d.ini Failed.");
    EXPECT_EQ(failedFile, nowhere + ".tmp");
    // The writer reports the failure and does not create the missing folder.
    EXPECT_FALSE(fs::exists(dir / "no such folder"));
}

// prepare gets the folder of d3d.ini and the path of a file outside it, so a row can make a link
// from one to the other.
struct InTheWayRow {
    const char* name;
    void (*prepare)(const fs::path& dir, const fs::path& elsewhere);
};

// A save writes only into a file it has just made in the folder of d3d.ini: whatever stands
// under the temporary's name (a leftover of a save cut short, a link to a file elsewhere, a
// link to nowhere) is taken away, never written through, and a d3d.ini that is a link is
// replaced by a file of its own. Nothing outside the folder changes.
TEST_F(SettingsFile, SaveWritesOnlyIntoItsOwnNewFile) {
    TestFolder other{"settings-elsewhere", TestFolder::Enter::no};
    const fs::path elsewhere = other.path() / "victim";
    const InTheWayRow rows[] = {
        {"a temporary left by a save that was cut short",
         [](const fs::path& at, const fs::path&) { std::ofstream(at / "d3d.ini.tmp") << "half a fi"; }},
        {"the temporary's name links to a file elsewhere",
         [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at / "d3d.ini.tmp"); }},
        {"the temporary's name links to nowhere",
         [](const fs::path& at, const fs::path& victim) {
             // The target does not exist. Writing through this link would create it, and the count
             // of entries in the other folder would then be 2.
             fs::create_symlink(victim.parent_path() / "new file", at / "d3d.ini.tmp");
         }},
        {"d3d.ini links to a file elsewhere",
         [](const fs::path& at, const fs::path& victim) {
             fs::remove(at / "d3d.ini");
             fs::create_symlink(victim, at / "d3d.ini");
         }},
    };
    for (const InTheWayRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The outside file is written again for the row, so damage done in one row can't carry
        // over to the next.
        std::ofstream(elsewhere, std::ios::binary) << "not yours";
        writeFile("7");
        row.prepare(dir, elsewhere);
        ASSERT_EQ(writeSettingsTo(path.c_str(), exampleSettings()), nullptr);
        // Asked before the bytes are compared because fileBytes follows links and would read the
        // right text through one as well.
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_EQ(fileBytes(), kExampleText);
        // symlink_status looks at the link and not at its target. A plain exists on the path would
        // follow a link to nowhere and report that nothing is there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
        std::ifstream victim(elsewhere, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "not yours");
        // The outside folder must still hold one entry, the file written above.
        EXPECT_EQ(std::distance(fs::directory_iterator(other.path()), fs::directory_iterator()), 1)
            << "a file was made outside the folder";
    }
}

}  // namespace
