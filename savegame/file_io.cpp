// Saved-game files on Linux: atomic replacement on save, a non-blocking read on load; only
// regular files are read or replaced.
#include "file_io.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace valdorin::savefile {

namespace {

const char* const kNotRegular = "nejde o obyčejný soubor";
const char* const kLinkLeadsNowhere = "symbolický odkaz nevede k žádnému souboru";
const char* const kChangedWhileRead = "soubor se během čtení změnil (zapisuje do něj jiný program)";

std::string joined(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a);
    s.append(b);
    return s;
}

} // namespace

namespace {

std::optional<std::string> failure(int error) {
    return reasonOf(error);
}

// Why a file of this type can be neither loaded nor replaced, if it cannot.
std::optional<std::string> refusal(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return std::nullopt;
    if (S_ISDIR(st.st_mode))
        return failure(EISDIR);
    return kNotRegular;
}

// A descriptor that is closed when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// A named temporary file in the target's folder, removed unless it was renamed.
struct NamedTemp {
    int folder = -1;
    std::string name;
    NamedTemp() = default;
    NamedTemp(const NamedTemp&) = delete;
    NamedTemp& operator=(const NamedTemp&) = delete;
    ~NamedTemp() {
        if (!name.empty())
            ::unlinkat(folder, name.c_str(), 0);
    }
};

// Where a save goes: the folder, the file's name in it, and the earlier file's permissions.
struct Target {
    std::string folder;
    std::string name;
    std::optional<mode_t> mode;
};

// The folder and the name of a path.
std::pair<std::string, std::string> split(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {std::string("."), path};
    return {path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1)};
}

// Finds the file that a save to path replaces; a symbolic link leads to the file it names.
std::optional<std::string> findTarget(const std::string& path, Target& target) {
    struct stat st = {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (!exists) {
        if (errno != ENOENT)
            return failure(errno);
        // A new file; a missing folder shows when the folder is opened.
        std::tie(target.folder, target.name) = split(path);
    } else if (S_ISLNK(st.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real)
            return errno == ENOENT ? kLinkLeadsNowhere : failure(errno);
        const std::string resolved(real);
        std::free(real);
        if (::stat(resolved.c_str(), &st) != 0)
            return failure(errno);
        std::tie(target.folder, target.name) = split(resolved);
    } else {
        std::tie(target.folder, target.name) = split(path);
    }
    if (target.name.empty() || target.name == "." || target.name == "..")
        return failure(EISDIR);
    if (target.name.size() > NAME_MAX)
        return failure(ENAMETOOLONG);
    if (!exists)
        return std::nullopt;
    if (const auto refused = refusal(st))
        return refused;
    // A write-protected game is the player's wish to keep it, though the folder would allow
    // replacing it.
    if (::access(path.c_str(), W_OK) != 0)
        return failure(errno);
    target.mode = st.st_mode & 07777;
    return std::nullopt;
}

// A short name that no one else uses: the fixed prefix, twelve random letters and digits. It
// stays far below the 255-byte limit on names whatever the target is called.
constexpr size_t kRandomLength = 12;

std::string temporaryName() {
    static unsigned counter = 0;
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        bits = (uint64_t(::getpid()) << 40) ^ (uint64_t(now.tv_nsec) << 8) ^ ++counter;
    }
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name(kTempPrefix);
    for (size_t i = 0; i < kRandomLength; ++i) {
        name.push_back(digits[bits % 36]);
        bits /= 36;
    }
    name.append(kTempSuffix);
    return name;
}

constexpr int kNameAttempts = 100;

std::optional<std::string> writeAll(int fd, std::span<const std::uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failure(errno);
        }
        if (n == 0) // no progress: treat as a full disk rather than loop forever
            return failure(ENOSPC);
        done += static_cast<size_t>(n);
    }
    return std::nullopt;
}

// Writes data to fd with the earlier file's permissions and flushes it to the disk.
std::optional<std::string> fill(int fd, std::span<const std::uint8_t> data,
                                const std::optional<mode_t>& mode) {
    if (mode)
        (void)::fchmod(fd, *mode);
    if (auto error = writeAll(fd, data))
        return error;
    if (::fsync(fd) != 0)
        return failure(errno);
    return std::nullopt;
}

// Marks a temporary file as being saved, before its first byte (see removeAbandoned, which
// removes only what it can lock: where the file system has no locks it removes nothing).
void lockForSaving(int fd) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Puts the complete temporary file in place of the target. Its descriptor stays open, and so
// its lock held, until then.
std::optional<std::string> replace(NamedTemp& temp, const std::string& name) {
    if (::renameat(temp.folder, temp.name.c_str(), temp.folder, name.c_str()) != 0)
        return failure(errno);
    temp.name.clear();
    return std::nullopt;
}

// Gives the unnamed file fd a temporary name in the folder. Through /proc this needs no
// privilege, unlike linking the descriptor itself.
bool link(int fd, NamedTemp& temp) {
    const std::string self = joined("/proc/self/fd/", std::to_string(fd));
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = temporaryName();
        if (::linkat(AT_FDCWD, self.c_str(), temp.folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno != EEXIST && ::linkat(fd, "", temp.folder, name.c_str(), AT_EMPTY_PATH) == 0)) {
            temp.name = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The file is written without a name, so a save killed before it is complete leaves nothing;
// it gets a temporary name only to be renamed over the target at once. Sets unsupported and
// writes nothing where the file system cannot do this.
std::optional<std::string> saveUnnamed(int folder, const Target& target,
                                       std::span<const std::uint8_t> data, bool& unsupported) {
    const Descriptor file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file.fd < 0) {
        unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
        return unsupported ? std::nullopt : failure(errno);
    }
    lockForSaving(file.fd);
    if (auto error = fill(file.fd, data, target.mode))
        return error;
    NamedTemp temp;
    temp.folder = folder;
    if (!link(file.fd, temp)) {
        unsupported = true; // no way to name it here (no /proc): write a named file instead
        return std::nullopt;
    }
    return replace(temp, target.name);
}

std::optional<std::string> saveNamed(int folder, const Target& target,
                                     std::span<const std::uint8_t> data) {
    NamedTemp temp;
    temp.folder = folder;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        std::string name = temporaryName();
        fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            temp.name = std::move(name);
        else if (errno != EEXIST)
            return failure(errno);
    }
    if (fd < 0)
        return failure(EEXIST);
    const Descriptor file(fd);
    lockForSaving(file.fd);
    if (auto error = fill(file.fd, data, target.mode))
        return error;
    return replace(temp, target.name);
}

bool isTemporaryName(std::string_view name) {
    const std::string_view prefix(kTempPrefix), suffix(kTempSuffix);
    if (name.size() != prefix.size() + kRandomLength + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    for (const char c : name.substr(prefix.size(), kRandomLength))
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'z'))
            return false;
    return true;
}

// A save killed in the moment between naming its complete file and renaming it leaves that
// file behind, and so does one killed while writing a named file. The next save in the folder
// removes such files: those whose lock is free and that hold data. A save still running holds
// its lock from before its first byte until the rename, so a free lock on an empty file may be
// one just created and not yet locked: that file is left alone.
void removeAbandoned(int folder) {
    DIR* dir = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return; // a folder that cannot be listed keeps its files
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        const Descriptor file(::openat(folder, entry->d_name,
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened = {};
        struct stat named = {};
        if (file.fd < 0 || ::flock(file.fd, LOCK_EX | LOCK_NB) != 0 ||
            ::fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size == 0)
            continue;
        if (::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
}

// How long a file must have been left alone before a read of it can be trusted: well above
// a coarse clock's tick and the read itself.
constexpr std::chrono::milliseconds kSettleTime{50};
constexpr int kReadAttempts = 4;

// How much longer a file last modified at mtime must be left alone; nothing once it has been.
// A time far in the future (another machine's clock) says nothing of recent writes.
std::optional<std::chrono::nanoseconds> stillFor(const timespec& mtime) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto age = std::chrono::seconds(now.tv_sec - mtime.tv_sec) +
                     std::chrono::nanoseconds(now.tv_nsec - mtime.tv_nsec);
    if (age >= kSettleTime || age <= -kSettleTime)
        return std::nullopt;
    return kSettleTime - age;
}

// Reads up to size bytes from the start of the file; fewer where it ends sooner.
std::optional<std::string> readAt(int fd, size_t size, std::vector<std::uint8_t>& out) {
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            out.clear();
            return failure(error);
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    return std::nullopt;
}

} // namespace

std::optional<std::string> writeAtomically(const std::string& path,
                                           std::span<const std::uint8_t> data, TempFile temp) {
    if (path.empty())
        return failure(ENOENT);
    Target target;
    if (auto refused = findTarget(path, target))
        return refused;
    const Descriptor folder(::open(target.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0)
        return failure(errno);

    removeAbandoned(folder.fd);
    bool unsupported = temp == TempFile::Named;
    if (!unsupported)
        if (auto error = saveUnnamed(folder.fd, target, data, unsupported))
            return error;
    if (unsupported)
        if (auto error = saveNamed(folder.fd, target, data))
            return error;

    // Make the rename itself durable; the save is already in place, so this is best effort.
    const Descriptor sync(::openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (sync.fd >= 0)
        (void)::fsync(sync.fd);
    return std::nullopt;
}

std::optional<std::string> readPrefix(const std::string& path, size_t limit,
                                      std::vector<std::uint8_t>& out,
                                      const std::function<void()>& duringRead) {
    out.clear();
    if (path.empty())
        return failure(ENOENT);
    // Refused before opening, since opening a device may already do something; checked again
    // on the open file in case it was swapped meanwhile. Without blocking, a pipe with no
    // writer cannot hold the game up.
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0)
        return failure(errno);
    if (auto refused = refusal(st))
        return refused;
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0)
        return failure(errno);
    if (::fstat(file.fd, &st) != 0)
        return failure(errno);
    if (auto refused = refusal(st))
        return refused;

    // The reported size, not what a read gives: some files that call themselves empty (in
    // /proc) read as endless data, which must not pass for a saved game.
    const size_t wanted = st.st_size < 0 ? 0 : std::min(limit, static_cast<size_t>(st.st_size));
    // Another program writing the file meanwhile would give a mixture of two games: its size or
    // time would change. File times advance only at the kernel's clock tick, so a write in the
    // same tick as the one before the read cannot be told by them; a file written that
    // recently is read again once it has been still for a while.
    for (int attempt = 1;; ++attempt) {
        const struct stat before = st;
        if (auto error = readAt(file.fd, wanted, out))
            return error;
        if (duringRead)
            duringRead();
        if (::fstat(file.fd, &st) != 0) {
            const int error = errno;
            out.clear();
            return failure(error);
        }
        if (st.st_size != before.st_size || st.st_mtim.tv_sec != before.st_mtim.tv_sec ||
            st.st_mtim.tv_nsec != before.st_mtim.tv_nsec) {
            out.clear();
            return kChangedWhileRead;
        }
        const auto unsettled = stillFor(st.st_mtim);
        if (!unsettled)
            break;
        if (attempt == kReadAttempts) {
            out.clear();
            return kChangedWhileRead;
        }
        std::this_thread::sleep_for(*unsettled);
    }
    return std::nullopt;
}

} // namespace valdorin::savefile
