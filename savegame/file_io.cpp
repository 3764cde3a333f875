// Saved-game files on POSIX: atomic replacement on save, a plain read on load.
#include "file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace valdorin::savefile {

namespace fs = std::filesystem;

std::string reasonOf(int error) {
    switch (error) {
    case ENOENT:
        return "soubor nebo složka neexistuje";
    case EACCES:
    case EPERM:
        return "přístup byl odepřen";
    case EROFS:
        return "disk je určen jen pro čtení";
    case ENOSPC:
        return "na disku není dost místa";
    case EDQUOT:
        return "byla překročena kvóta disku";
    case EISDIR:
        return "pod tímto jménem je složka, ne soubor";
    case ENOTDIR:
        return "část cesty není složka";
    case ENAMETOOLONG:
        return "jméno souboru je příliš dlouhé";
    case ELOOP:
        return "cesta obsahuje příliš mnoho symbolických odkazů";
    case EMFILE:
    case ENFILE:
        return "je otevřeno příliš mnoho souborů";
    case EFBIG:
        return "soubor je příliš velký";
    case EIO:
        return "chyba vstupu a výstupu zařízení";
    default:
        return "chyba systému číslo " + std::to_string(error);
    }
}

namespace {

// Closes a descriptor and removes the half-written file unless released.
struct TempFile {
    int fd = -1;
    std::string path;
    ~TempFile() {
        if (fd >= 0)
            ::close(fd);
        if (!path.empty())
            ::unlink(path.c_str());
    }
};

std::optional<std::string> failure(int error) {
    return reasonOf(error);
}

bool writeAll(int fd, std::span<const std::uint8_t> data, int& error) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (n == 0) { // no progress: treat as a full disk rather than loop forever
            error = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::optional<std::string> writeAtomically(const std::string& path,
                                           std::span<const std::uint8_t> data) {
    if (path.empty())
        return failure(ENOENT);
    fs::path target(path);
    std::error_code ec;
    // Replacing a symbolic link would cut it; write beside the file it points to instead.
    if (fs::is_symlink(target, ec)) {
        const fs::path real = fs::canonical(target, ec);
        if (!ec)
            target = real;
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            return failure(EISDIR);
        if (::access(target.c_str(), W_OK) != 0)
            return failure(errno);
    }

    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    static unsigned counter = 0;
    TempFile temp;
    for (int attempt = 0; attempt < 100 && temp.fd < 0; ++attempt) {
        const fs::path name =
            folder / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                      std::to_string(++counter));
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.fd = fd;
            temp.path = name.string();
        } else if (errno != EEXIST) {
            return failure(errno);
        }
    }
    if (temp.fd < 0)
        return failure(EEXIST);
    if (exists && S_ISREG(existing.st_mode))
        (void)::fchmod(temp.fd, existing.st_mode & 07777); // keep the earlier file's permissions

    int error = 0;
    if (!writeAll(temp.fd, data, error))
        return failure(error);
    if (::fsync(temp.fd) != 0)
        return failure(errno);
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0)
        return failure(errno);
    if (::rename(temp.path.c_str(), target.c_str()) != 0)
        return failure(errno);
    temp.path.clear();

    // Make the rename itself durable; the save is already in place, so this is best effort.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

std::optional<std::string> readPrefix(const std::string& path, size_t limit,
                                      std::vector<std::uint8_t>& out) {
    out.clear();
    if (path.empty())
        return failure(ENOENT);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    out.resize(limit);
    size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::read(fd, out.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            out.clear();
            return failure(error);
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    if (::close(fd) != 0) {
        out.clear();
        return failure(errno);
    }
    return std::nullopt;
}

} // namespace valdorin::savefile
