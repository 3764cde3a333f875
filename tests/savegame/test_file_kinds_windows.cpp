// Saving and loading on Windows: only files on a disk are read or replaced, Czech names and
// long paths work, a save that another program blocks leaves the earlier file, and only
// abandoned temporary files are cleaned up.
#include "save_fixture.h"

#include "savegame/file_io.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace valdorin;
using namespace valdorin::testing;
namespace fs = std::filesystem;

namespace {

const char* const kNotRegular = "nejde o obyčejný soubor";
const char* const kFolder = "pod tímto jménem je složka, ne soubor";
const char* const kMissing = "soubor nebo složka neexistuje";
const char* const kDenied = "přístup byl odepřen";
const char* const kInUse = "soubor právě používá jiný program";
const char* const kChanged = "soubor se během čtení změnil (zapisuje do něj jiný program)";

// Paths are UTF-8 in the game; std::filesystem takes them as such only from char8_t.
fs::path pathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}
std::string utf8Of(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

struct Folder {
    TempDir dir;
    std::string operator/(const std::string& name) const { return utf8Of(dir.path) + "/" + name; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir.path))
            out.push_back(utf8Of(entry.path().filename()));
        std::sort(out.begin(), out.end());
        return out;
    }
};

Bytes bytesOf(char c, size_t n = 26'864) {
    return Bytes(n, static_cast<std::uint8_t>(c));
}

// A handle that another program keeps open on the file, sharing what share allows.
struct OpenElsewhere {
    HANDLE h;
    OpenElsewhere(const std::string& path, DWORD access, DWORD share, DWORD creation)
        : h(::CreateFileW(pathOf(path).wstring().c_str(), access, share, nullptr, creation,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OpenElsewhere() {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
};

} // namespace

TEST(WindowsFiles, SavesReplaceOnlyFilesOnADisk) {
    struct Case {
        const char* name;
        std::function<std::string(Folder&)> prepare; // gives the target
        std::optional<std::string> error;
        bool earlierKept;
    };
    const Case cases[] = {
        {"new Czech name", [](Folder& f) { return f / "Žluťoučký kůň.kdr"; }, std::nullopt, false},
        {"earlier file",
         [](Folder& f) {
             writeBytes(pathOf(f / "hra.kdr"), bytesOf('E'));
             return f / "hra.kdr";
         },
         std::nullopt, false},
        {"backslashes",
         [](Folder& f) {
             std::string p = f / "město.kdr";
             std::replace(p.begin(), p.end(), '/', '\\');
             return p;
         },
         std::nullopt, false},
        {"folder",
         [](Folder& f) {
             fs::create_directory(pathOf(f / "složka.kdr"));
             return f / "složka.kdr";
         },
         kFolder, true},
        {"device", [](Folder&) { return std::string("NUL"); }, kNotRegular, true},
        {"write-protected",
         [](Folder& f) {
             writeBytes(pathOf(f / "chráněná.kdr"), bytesOf('E'));
             ::SetFileAttributesW(pathOf(f / "chráněná.kdr").wstring().c_str(),
                                  FILE_ATTRIBUTE_READONLY);
             return f / "chráněná.kdr";
         },
         kDenied, true},
        {"missing folder", [](Folder& f) { return f / "není/hra.kdr"; }, kMissing, true},
    };
    const Bytes data = bytesOf('N');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        const std::string target = c.prepare(f);
        const auto before = f.names();
        EXPECT_EQ(savefile::writeAtomically(target, data), c.error);
        if (c.earlierKept) {
            EXPECT_EQ(f.names(), before); // nothing added, nothing taken
        } else {
            EXPECT_EQ(readBytes(pathOf(target)), data);
            EXPECT_EQ(f.names().size(), 1u); // no temporary file left beside it
        }
        for (const std::string& name : before) { // whatever was there stays as it was
            if (fs::is_regular_file(pathOf(f / name)) && c.earlierKept) {
                EXPECT_EQ(readBytes(pathOf(f / name)), bytesOf('E')) << name;
            }
        }
        for (const auto& entry : fs::directory_iterator(f.dir.path))
            ::SetFileAttributesW(entry.path().wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(WindowsFiles, PathsLongerThanTheOldLimitSaveAndLoad) {
    Folder f;
    std::string folder = f / "";
    while (folder.size() < 300)
        folder += "dlouhá složka č. " + std::to_string(folder.size()) + "/";
    ASSERT_TRUE(fs::create_directories(pathOf(folder)));
    const std::string target = folder + "hra.kdr";
    const Bytes data = bytesOf('L');
    EXPECT_EQ(savefile::writeAtomically(target, data), std::nullopt);
    Bytes out;
    EXPECT_EQ(savefile::readPrefix(target, 26'864, out), std::nullopt);
    EXPECT_EQ(out, data);
}

TEST(WindowsFiles, ASaveThatAnotherProgramBlocksLeavesTheEarlierFile) {
    Folder f;
    const std::string target = f / "hra.kdr";
    writeBytes(pathOf(target), bytesOf('E'));
    {
        // Open for reading without letting others write or delete, as an editor may hold it.
        const OpenElsewhere other(target, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
        ASSERT_NE(other.h, INVALID_HANDLE_VALUE);
        const auto error = savefile::writeAtomically(target, bytesOf('N'));
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(*error == kInUse || *error == kDenied) << *error;
    }
    EXPECT_EQ(readBytes(pathOf(target)), bytesOf('E'));
    EXPECT_EQ(f.names(), std::vector<std::string>{"hra.kdr"});
    EXPECT_EQ(savefile::writeAtomically(target, bytesOf('N')), std::nullopt); // once it is free
    EXPECT_EQ(readBytes(pathOf(target)), bytesOf('N'));
}

TEST(WindowsFiles, OnlyAbandonedTemporaryFilesAreCleanedUp) {
    Folder f;
    const std::string abandoned = ".valdorin-0123456789ab.tmp";
    const std::string abandonedEmpty = ".valdorin-zzzzzzzzzzzz.tmp";
    const std::string live = ".valdorin-abcdefghijkl.tmp";
    const std::string notOurs[] = {".valdorin-short.tmp", ".valdorin-0123456789a_.tmp",
                                   "valdorin-0123456789ab.tmp"};
    writeBytes(pathOf(f / abandoned), bytesOf('A', 100));
    writeBytes(pathOf(f / abandonedEmpty), {});
    for (const std::string& name : notOurs)
        writeBytes(pathOf(f / name), bytesOf('X', 10));
    {
        // A save in progress elsewhere: created and written through a handle that shares
        // deleting only, and renamed over its target once complete.
        const OpenElsewhere running(f / live, GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                    CREATE_NEW);
        ASSERT_NE(running.h, INVALID_HANDLE_VALUE) << ::GetLastError();

        EXPECT_EQ(savefile::writeAtomically(f / "hra.kdr", bytesOf('N')), std::nullopt);
        std::vector<std::string> expected = {notOurs[0], notOurs[1], notOurs[2], live, "hra.kdr"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(f.names(), expected);

        DWORD written = 0;
        EXPECT_TRUE(::WriteFile(running.h, "live", 4, &written, nullptr));
        EXPECT_TRUE(::MoveFileExW(pathOf(f / live).wstring().c_str(),
                                  pathOf(f / "druhá.kdr").wstring().c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            << ::GetLastError();
    }
    // The other save's file outlives its handle: it was not marked for deletion.
    EXPECT_EQ(readBytes(pathOf(f / "druhá.kdr")), Bytes({'l', 'i', 'v', 'e'}));
}

TEST(WindowsFiles, LoadsReadOnlyFilesOnADiskWhole) {
    struct Case {
        const char* name;
        std::function<std::string(Folder&)> prepare;
        std::function<void()> duringRead;
        std::optional<std::string> error;
        size_t size;
    };
    std::string changing;
    const Case cases[] = {
        {"Czech name",
         [](Folder& f) {
             writeBytes(pathOf(f / "Čeřovka.kdr"), bytesOf('R'));
             return f / "Čeřovka.kdr";
         },
         {},
         std::nullopt,
         26'864},
        {"longer file, read to the limit",
         [](Folder& f) {
             writeBytes(pathOf(f / "delší.kdr"), bytesOf('R', 30'000));
             return f / "delší.kdr";
         },
         {},
         std::nullopt,
         26'864},
        {"missing", [](Folder& f) { return f / "není.kdr"; }, {}, kMissing, 0},
        {"folder",
         [](Folder& f) {
             fs::create_directory(pathOf(f / "složka"));
             return f / "složka";
         },
         {},
         kFolder,
         0},
        {"device", [](Folder&) { return std::string("NUL"); }, {}, kNotRegular, 0},
        {"written meanwhile",
         [&changing](Folder& f) {
             changing = f / "mění se.kdr";
             writeBytes(pathOf(changing), bytesOf('R'));
             return changing;
         },
         [&changing] { writeBytes(pathOf(changing), bytesOf('S', 26'000)); }, kChanged, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        const std::string path = c.prepare(f);
        Bytes out;
        EXPECT_EQ(savefile::readPrefix(path, 26'864, out, c.duringRead), c.error);
        EXPECT_EQ(out.size(), c.size);
    }
}

TEST(WindowsFiles, EveryErrorAFileCanMeetHasACzechReason) {
    const unsigned long known[] = {
        ERROR_FILE_NOT_FOUND,    ERROR_PATH_NOT_FOUND,    ERROR_ACCESS_DENIED,
        ERROR_WRITE_PROTECT,     ERROR_DISK_FULL,         ERROR_HANDLE_DISK_FULL,
        ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION,    ERROR_FILENAME_EXCED_RANGE,
        ERROR_INVALID_NAME,      ERROR_NOT_READY,         ERROR_CRC,
        ERROR_NETNAME_DELETED,   ERROR_BAD_NETPATH,       ERROR_NOT_SAME_DEVICE,
        ERROR_FILE_EXISTS,       ERROR_NOT_ENOUGH_MEMORY, ERROR_TOO_MANY_OPEN_FILES,
        ERROR_FILE_OFFLINE,      ERROR_USER_MAPPED_FILE,  ERROR_OPERATION_ABORTED,
        225 /* a virus found */, 1295 /* disk quota */,   362 /* cloud files not running */};
    for (const unsigned long code : known) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(savefile::reasonOfWindows(code).starts_with("chyba systému"));
    }
    EXPECT_EQ(savefile::reasonOfWindows(ERROR_SHARING_VIOLATION), kInUse);
    EXPECT_EQ(savefile::reasonOfWindows(ERROR_DISK_FULL), "na disku není dost místa");
    EXPECT_EQ(savefile::reasonOfWindows(99'999), "chyba systému Windows číslo 99999");
}
