// Saving and loading on files of every kind: only regular files are read or replaced, nothing
// waits on a pipe, and every name that fits can be saved.
#include "save_fixture.h"

#include "savegame/file_io.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace valdorin;
using namespace valdorin::testing;
namespace fs = std::filesystem;

namespace {

const char* const kNotRegular = "nejde o obyčejný soubor";
const char* const kFolder = "pod tímto jménem je složka, ne soubor";
const char* const kLeadsNowhere = "symbolický odkaz nevede k žádnému souboru";
const char* const kLoop = "cesta obsahuje příliš mnoho symbolických odkazů";
const char* const kMissing = "soubor nebo složka neexistuje";
const char* const kPathTooLong = "cesta k souboru je delší než 255 znaků";
const char* const kNameTooLong = "jméno souboru je příliš dlouhé";
const char* const kEmptyButReads = "soubor je příliš krátký (0 bajtů), uložená hra má 26 864 bajtů";

// Works inside the scratch folder, so that a name of up to 255 bytes is the whole path.
struct InFolder {
    fs::path previous = fs::current_path();
    explicit InFolder(const fs::path& p) { fs::current_path(p); }
    ~InFolder() { fs::current_path(previous); }
};

// A name of that many bytes, one byte per character.
std::string nameOf(size_t bytes) {
    return std::string(bytes - 4, 'n') + ".kdr";
}
// 256 bytes but only 130 characters: short enough as a path, too long as a name.
const std::string kWideName = [] {
    std::string s;
    for (int i = 0; i < 126; ++i)
        s += "č";
    return s + ".kdr";
}();

// What a path is: its type and identity, where a link leads, what a file holds.
struct Node {
    mode_t mode = 0;
    ino_t inode = 0;
    dev_t device = 0;
    std::string link;
    Bytes content;
    bool operator==(const Node&) const = default;
};

Node nodeAt(const std::string& path) {
    Node n;
    struct stat st = {};
    if (::lstat(path.c_str(), &st) != 0)
        return n;
    n.mode = st.st_mode;
    n.inode = st.st_ino;
    n.device = st.st_rdev;
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        n.link.assign(target, length > 0 ? static_cast<size_t>(length) : 0);
    }
    if (S_ISREG(st.st_mode))
        n.content = readBytes(path);
    return n;
}

std::set<std::string> listing() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

// Makes a node of one kind under a name in the current folder; false where this system does
// not allow it (device nodes without root).
using Maker = std::function<bool(const std::string& name)>;

Maker regular(Bytes content, mode_t mode = 0644) {
    return [=](const std::string& name) {
        writeBytes(name, content);
        return ::chmod(name.c_str(), mode) == 0;
    };
}
bool fifo(const std::string& name) {
    return ::mkfifo(name.c_str(), 0644) == 0;
}
// A copy of /dev/zero: reads never end, which once loaded as a blank game.
bool charDevice(const std::string& name) {
    return ::mknod(name.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0;
}
bool blockDevice(const std::string& name) {
    return ::mknod(name.c_str(), S_IFBLK | 0600, ::makedev(7, 0)) == 0;
}
bool socketFile(const std::string& name) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    name.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd); // the socket file stays
    return bound;
}
bool folder(const std::string& name) {
    return ::mkdir(name.c_str(), 0755) == 0;
}
bool dangling(const std::string& name) {
    return ::symlink("nowhere.kdr", name.c_str()) == 0;
}
bool loop(const std::string& name) {
    return ::symlink(name.c_str(), name.c_str()) == 0;
}
Maker linkTo(Bytes content) {
    return [=](const std::string& name) {
        return regular(content, 0600)("real.kdr") && ::symlink("real.kdr", name.c_str()) == 0;
    };
}
bool nothing(const std::string&) {
    return true;
}

struct Case {
    const char* what;
    std::string name;
    Maker make;
    const char* reason; // nullptr: the command succeeds
};

// A saved game of another suburb than the fixture's.
Bytes otherGame() {
    SaveFixture other;
    other.place(0, 1, "a11");
    other.s.money = 4321;
    return other.recordOfGame();
}

} // namespace

TEST(SaveTarget, OnlyRegularFilesAreReplacedAndAnyNameThatFitsIsSaved) {
    const Bytes earlier(26'864, 0x5A);
    const Case cases[] = {
        {"new file", "new.kdr", nothing, nullptr},
        {"earlier regular file", "old.kdr", regular(earlier, 0640), nullptr},
        {"symbolic link to a file", "link.kdr", linkTo(earlier), nullptr},
        {"fifo", "fifo.kdr", fifo, kNotRegular},
        {"character device", "zero.kdr", charDevice, kNotRegular},
        {"block device", "block.kdr", blockDevice, kNotRegular},
        {"socket", "socket.kdr", socketFile, kNotRegular},
        {"folder", "folder.kdr", folder, kFolder},
        {"dangling symbolic link", "dangling.kdr", dangling, kLeadsNowhere},
        {"symbolic link loop", "loop.kdr", loop, kLoop},
        {"243-byte name", nameOf(243), nothing, nullptr},
        {"244-byte name", nameOf(244), regular(earlier), nullptr},
        {"255-byte name", nameOf(255), nothing, nullptr},
        {"255-byte name over an earlier file", nameOf(255), regular(earlier), nullptr},
        {"256-byte name", nameOf(256), nothing, kPathTooLong},
        {"256-byte name of 130 characters", kWideName, nothing, kNameTooLong},
    };
    std::vector<std::string> skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFixture f;
        const InFolder here(f.dir.path);
        f.place(2, 2, "a11");
        f.s.money = 777;
        if (!c.make(c.name)) {
            skipped.push_back(c.what);
            continue;
        }
        const Node before = nodeAt(c.name);
        const std::set<std::string> names = listing();
        const Snapshot game(f);

        f.save(c.name);

        if (!c.reason) {
            EXPECT_EQ(f.view.lastDialogText(), "Hra úspěšně uložena!");
            EXPECT_EQ(f.game.news()[0], "---Hra byla uložena.---");
            EXPECT_EQ(readBytes(c.name), f.recordOfGame());
            if (S_ISLNK(before.mode)) {
                EXPECT_EQ(nodeAt(c.name), before); // the link itself stays as it was
            }
            if (S_ISREG(before.mode)) { // the earlier file's permissions stay
                EXPECT_EQ(nodeAt(c.name).mode, before.mode);
            }
            std::set<std::string> expected = names;
            expected.insert(c.name);
            EXPECT_EQ(listing(), expected); // nothing else left beside it
        } else {
            EXPECT_EQ(f.view.dialogs.back().type, DialogType::Error);
            EXPECT_EQ(f.view.lastDialogText(),
                      "Hru se nepodařilo uložit do souboru „" + c.name + "“: " + c.reason + ".");
            EXPECT_EQ(Snapshot(f), game); // with the save buffer and the news
            EXPECT_EQ(nodeAt(c.name), before);
            EXPECT_EQ(listing(), names);
        }
    }
    if (!skipped.empty())
        GTEST_SKIP() << skipped.size() << " kinds cannot be made here, first: " << skipped[0];
}

TEST(LoadSource, OnlyRegularFilesAreReadAndNothingWaits) {
    const Bytes saved = otherGame();
    int writer = -1; // holds a pipe open for writing, so that opening it does not wait
    const Maker fifoWithWriter = [&](const std::string& name) {
        if (!fifo(name))
            return false;
        writer = ::open(name.c_str(), O_RDWR | O_NONBLOCK);
        return writer >= 0;
    };
    const Case cases[] = {
        {"regular file", "game.kdr", regular(saved), nullptr},
        {"symbolic link to a file", "link.kdr", linkTo(saved), nullptr},
        {"fifo without a writer", "fifo.kdr", fifo, kNotRegular},
        {"fifo with a silent writer", "fifo.kdr", fifoWithWriter, kNotRegular},
        {"/dev/zero", "/dev/zero", nothing, kNotRegular},
        {"copy of /dev/zero", "zero.kdr", charDevice, kNotRegular},
        {"block device", "block.kdr", blockDevice, kNotRegular},
        {"socket", "socket.kdr", socketFile, kNotRegular},
        {"folder", "folder.kdr", folder, kFolder},
        {"dangling symbolic link", "dangling.kdr", dangling, kMissing},
        {"symbolic link loop", "loop.kdr", loop, kLoop},
        {"243-byte name", nameOf(243), regular(saved), nullptr},
        {"244-byte name", nameOf(244), regular(saved), nullptr},
        {"255-byte name", nameOf(255), regular(saved), nullptr},
        {"256-byte name", nameOf(256), nothing, kPathTooLong},
        {"256-byte name of 130 characters", kWideName, nothing, kNameTooLong},
        // Calls itself empty but reads as data.
        {"/proc/self/pagemap", "/proc/self/pagemap", nothing, kEmptyButReads},
    };
    std::vector<std::string> skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFixture f;
        const InFolder here(f.dir.path);
        f.place(1, 1, "a12");
        f.game.markBuilt(Building{0, 1});
        if (!c.make(c.name)) {
            skipped.push_back(c.what);
            continue;
        }
        const Snapshot before(f);
        f.view.answers.push_back(Answer::No); // the offer to save

        // A load that waits on the file would hang the test: end it with a failure instead.
        const auto start = std::chrono::steady_clock::now();
        ::alarm(20);
        f.load(c.name);
        ::alarm(0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        if (writer >= 0)
            ::close(writer);
        writer = -1;

        if (!c.reason) {
            EXPECT_EQ(f.view.lastDialogText(), "Hra úspěšně načtena!");
            EXPECT_EQ(f.s.money, 4321);
        } else {
            EXPECT_EQ(f.view.dialogs.back().type, DialogType::Error);
            EXPECT_EQ(f.view.lastDialogText(),
                      "Hru se nepodařilo načíst ze souboru „" + c.name + "“: " + c.reason + ".");
            EXPECT_EQ(Snapshot(f), before); // with the save buffer
        }
    }
    if (!skipped.empty())
        GTEST_SKIP() << skipped.size() << " kinds cannot be made here, first: " << skipped[0];
}

// The unnamed temporary file and the named one used where a file system refuses it.
TEST(AtomicWrite, BothKindsOfTemporaryFileKeepTheGuarantees) {
    for (const savefile::TempFile kind : {savefile::TempFile::Unnamed, savefile::TempFile::Named}) {
        SCOPED_TRACE(kind == savefile::TempFile::Unnamed ? "unnamed" : "named");
        TempDir dir;
        const InFolder here(dir.path);
        const Bytes first(26'864, 0x11), second(26'864, 0x22), earlier(26'864, 0x5A);
        writeBytes("old.kdr", earlier);
        ASSERT_EQ(::chmod("old.kdr", 0604), 0);
        ASSERT_EQ(::symlink("old.kdr", "link.kdr"), 0);

        EXPECT_EQ(savefile::writeAtomically("old.kdr", first, kind), std::nullopt);
        EXPECT_EQ(readBytes("old.kdr"), first);
        EXPECT_EQ(nodeAt("old.kdr").mode & 07777, 0604u);
        EXPECT_EQ(savefile::writeAtomically("link.kdr", second, kind), std::nullopt);
        EXPECT_EQ(readBytes("old.kdr"), second);
        EXPECT_EQ(nodeAt("link.kdr").link, "old.kdr");
        EXPECT_EQ(savefile::writeAtomically(nameOf(255), first, kind), std::nullopt);
        EXPECT_EQ(readBytes(nameOf(255)), first);
        const std::set<std::string> names{"old.kdr", "link.kdr", nameOf(255)};
        EXPECT_EQ(listing(), names);

        // A file size limit stops the write part-way, as a full disk would.
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 1000;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const auto error = savefile::writeAtomically("link.kdr", first, kind);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(error, "soubor je příliš velký");
        EXPECT_EQ(readBytes("old.kdr"), second);
        EXPECT_EQ(listing(), names);
    }
}

TEST(AtomicWrite, TheNextSaveRemovesWhatAKilledSaveLeft) {
    TempDir dir;
    const InFolder here(dir.path);
    const Bytes record(26'864, 0x11);
    writeBytes(".valdorin-0123456789az.tmp", record);           // left by a save that was killed
    writeBytes(".valdorin-0123456789by.tmp", Bytes(100, 0x11)); // killed while writing it
    writeBytes(".valdorin-inuseinuse00.tmp", record); // a save still running holds its lock
    const int running = ::open(".valdorin-inuseinuse00.tmp", O_RDONLY);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    // A save that has just created its named file and not yet locked it.
    writeBytes(".valdorin-justcreated0.tmp", {});
    // Names and kinds that are not a save's temporary file.
    writeBytes(".valdorin-short.tmp", record);
    writeBytes(".valdorin-0123456789AZ.tmp", record);
    writeBytes("valdorin-0123456789az.tmp", record);
    ASSERT_EQ(::symlink(".valdorin-short.tmp", ".valdorin-linklinklink.tmp"), 0);
    ASSERT_EQ(::mkdir(".valdorin-folderfolder.tmp", 0755), 0);
    std::set<std::string> expected = listing();
    expected.erase(".valdorin-0123456789az.tmp");
    expected.erase(".valdorin-0123456789by.tmp");
    expected.insert("game.kdr");

    EXPECT_EQ(savefile::writeAtomically("game.kdr", record), std::nullopt);
    EXPECT_EQ(listing(), expected);
    ::close(running);
}

// Where the file system has no unnamed files, a save killed between creating its named file and
// locking it leaves an empty file. The next save removes it once it has certainly been left:
// unlocked and untouched for kAbandonedAge by the clean-up's clock, never sooner.
TEST(AtomicWrite, AnEmptyTemporaryFileGoesOnlyOnceCertainlyLeft) {
    using std::chrono::seconds;
    const struct {
        const char* what;
        seconds later; // the clean-up's clock against the file's times
        bool locked;
        bool removed;
    } cases[] = {
        {"just created", seconds(0), false, false},
        {"a moment short of the age", savefile::kAbandonedAge - seconds(1), false, false},
        {"left for the age", savefile::kAbandonedAge + seconds(1), false, true},
        {"left for an hour", seconds(3600), false, true},
        {"old but locked by a running save", seconds(3600), true, false},
        {"from a clock ahead of this one", -seconds(3600), false, false},
    };
    const Bytes record(26'864, 0x11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const InFolder here(dir.path);
        const char* const left = ".valdorin-emptyempty00.tmp";
        writeBytes(left, {});
        const int holder = ::open(left, O_RDONLY);
        ASSERT_GE(holder, 0);
        if (c.locked) {
            ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        }
        const auto now = std::chrono::system_clock::now();
        savefile::setCleanUpClock([&] { return now + c.later; });
        const auto error = savefile::writeAtomically("game.kdr", record, savefile::TempFile::Named);
        savefile::setCleanUpClock({});
        ::close(holder);
        EXPECT_EQ(error, std::nullopt);
        EXPECT_EQ(readBytes("game.kdr"), record);
        EXPECT_EQ(listing().count(left), c.removed ? 0u : 1u);
    }
}

// Two games saving into one folder on the named path: neither's clean-up may take the other's
// file, whatever the interleaving. VALDORIN_SAVE_STRESS sets the saves per game
// (tools/stress-saves.sh runs thousands).
TEST(AtomicWrite, TwoSaversInOneFolderNeverTakeEachOthersFile) {
    const char* stress = std::getenv("VALDORIN_SAVE_STRESS");
    const int saves = stress ? std::atoi(stress) : 300;
    TempDir dir;
    const Bytes first(26'864, 0x11), second(26'864, 0x22);
    std::atomic<int> failures{0};
    std::string firstFailure;
    std::mutex failureMutex;
    const auto saver = [&](const std::string& name, const Bytes& data) {
        for (int i = 0; i < saves; ++i) {
            if (auto error = savefile::writeAtomically((dir.path / name).string(), data,
                                                       savefile::TempFile::Named)) {
                if (failures++ == 0) {
                    const std::lock_guard lock(failureMutex);
                    firstFailure = *error;
                }
            }
        }
    };
    std::thread a(saver, "a.kdr", first), b(saver, "b.kdr", second);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0) << "of " << 2 * saves << " saves; first: " << firstFailure;
    EXPECT_EQ(readBytes(dir.path / "a.kdr"), first);
    EXPECT_EQ(readBytes(dir.path / "b.kdr"), second);
    const InFolder here(dir.path);
    EXPECT_EQ(listing(), (std::set<std::string>{"a.kdr", "b.kdr"}));
}

// What a read gives is taken only where the file stayed as it was, and never beyond its size.
TEST(ReadPrefix, OnlyTheReportedSizeOfAFileThatStaysStillIsTaken) {
    TempDir dir;
    const InFolder here(dir.path);
    const Bytes record(26'864, 0x11);
    struct Row {
        const char* what;
        const char* path;
        std::function<void()> duringRead;
        std::optional<std::string> error;
        size_t size;
    };
    // Later than the file's last write by more than the clock's step for file times.
    const auto rewrite = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        writeBytes("game.kdr", Bytes(26'864, 0x22));
    };
    const auto grow = [] { std::ofstream("game.kdr", std::ios::app) << 'x'; };
    const auto touch = [] {
        const timespec times[2] = {{0, UTIME_OMIT}, {12345, 678}};
        ASSERT_EQ(::utimensat(AT_FDCWD, "game.kdr", times, 0), 0);
    };
    const char* const changed = "soubor se během čtení změnil (zapisuje do něj jiný program)";
    const Row rows[] = {
        {"a whole record", "game.kdr", {}, std::nullopt, 26'864},
        {"a short file", "short.kdr", {}, std::nullopt, 100},
        {"a file that calls itself empty", "/proc/self/pagemap", {}, std::nullopt, 0},
        {"rewritten in place meanwhile", "game.kdr", rewrite, changed, 0},
        {"grown meanwhile", "game.kdr", grow, changed, 0},
        {"modified meanwhile, same size", "game.kdr", touch, changed, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeBytes("game.kdr", record);
        writeBytes("short.kdr", Bytes(100, 0x33));
        Bytes out{1, 2, 3};
        EXPECT_EQ(savefile::readPrefix(row.path, 26'864, out, row.duringRead), row.error);
        EXPECT_EQ(out.size(), row.size);
    }
}

// Every error a load or a save can meet in practice is told in Czech, not by its number.
TEST(ReadPrefix, CommonSystemErrorsHaveCzechReasons) {
    for (const int error :
         {ENOENT,       EACCES,  EPERM,     EROFS,    ENOSPC,    EDQUOT, EISDIR,     ENOTDIR,
          ENAMETOOLONG, ELOOP,   EMFILE,    ENFILE,   EFBIG,     EIO,    ENXIO,      EAGAIN,
          EINTR,        ETXTBSY, EBUSY,     ENODEV,   EOVERFLOW, EINVAL, EOPNOTSUPP, ENOMEM,
          ENOLCK,       ESTALE,  ETIMEDOUT, ENOTCONN, EXDEV,     EMLINK, EEXIST}) {
        SCOPED_TRACE(error);
        EXPECT_FALSE(savefile::reasonOf(error).starts_with("chyba systému číslo"));
    }
    EXPECT_EQ(savefile::reasonOf(ENOKEY + 1000),
              "chyba systému číslo " + std::to_string(ENOKEY + 1000));
}

// A file that another program rewrites in place all the time: every load gives one whole record
// or is refused, never a mixture of two. Only where the writer stood still between its two
// halves for all of a read (a loaded machine may stop a thread for longer than the load waits
// for quiet) does the file itself hold a mixture, and a load may give it.
TEST(ReadPrefix, AFileRewrittenAllTheTimeNeverGivesAMixture) {
    TempDir dir;
    const std::string path = (dir.path / "game.kdr").string();
    const Bytes first(26'864, 0x11), second(26'864, 0x22);
    writeBytes(path, first);
    std::atomic<bool> stop{false};
    std::atomic<unsigned> halves{0}; // odd while the file holds one half of each record
    std::thread writer([&] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        for (bool flip = false; !stop; flip = !flip) {
            const Bytes& data = flip ? first : second;
            const size_t half = data.size() / 2;
            (void)!::pwrite(fd, data.data(), half, 0);
            ++halves;
            (void)!::pwrite(fd, data.data() + half, data.size() - half, off_t(half));
            ++halves;
        }
        ::close(fd);
    });
    while (halves < 20) // the writer at work before the first load
        std::this_thread::yield();
    int mixtures = 0, stalled = 0;
    for (int i = 0; i < 100; ++i) {
        Bytes out;
        // Whether the writer sat between its halves from the read before through this one.
        unsigned seen = halves;
        bool writerStoodStill = false;
        const auto duringRead = [&] {
            const unsigned now = halves;
            writerStoodStill = now == seen && now % 2 == 1;
            seen = now;
        };
        if (!savefile::readPrefix(path, 26'864, out, duringRead) && out != first && out != second)
            ++(writerStoodStill ? stalled : mixtures);
    }
    stop = true;
    writer.join();
    EXPECT_EQ(mixtures, 0) << "and " << stalled << " whole-file mixtures the writer left";
}
