// Saved-game files on Windows: atomic replacement on save, a read that waits for nothing on
// load; only regular files are read or replaced. Paths come in as UTF-8 and go to Windows as
// UTF-16 with the \\?\ prefix, so Czech names and paths longer than 260 characters both work.
#include "file_io.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <random>
#include <string_view>
#include <thread>

// Codes of newer Windows versions that MinGW-w64's headers may not name yet (values from
// winerror.h).
#ifndef ERROR_DIRECTORY_NOT_SUPPORTED
#define ERROR_DIRECTORY_NOT_SUPPORTED 336L
#endif
#ifndef ERROR_DISK_QUOTA_EXCEEDED
#define ERROR_DISK_QUOTA_EXCEEDED 1295L
#endif
#ifndef ERROR_VIRUS_INFECTED
#define ERROR_VIRUS_INFECTED 225L
#endif
#ifndef ERROR_VIRUS_DELETED
#define ERROR_VIRUS_DELETED 226L
#endif
#ifndef ERROR_CLOUD_FILE_PROVIDER_NOT_RUNNING
#define ERROR_CLOUD_FILE_PROVIDER_NOT_RUNNING 362L
#endif
#ifndef ERROR_CLOUD_FILE_UNSUCCESSFUL
#define ERROR_CLOUD_FILE_UNSUCCESSFUL 389L
#endif

namespace valdorin::savefile {

namespace {

const char* const kNotRegular = "nejde o obyčejný soubor";
const char* const kChangedWhileRead = "soubor se během čtení změnil (zapisuje do něj jiný program)";

std::optional<std::string> failure(DWORD error) {
    return reasonOfWindows(error);
}

std::optional<std::string> lastFailure() {
    return failure(::GetLastError());
}

// A handle that is closed when it goes out of scope.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    explicit Handle(HANDLE handle) : h(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    bool valid() const { return h != INVALID_HANDLE_VALUE; }
};

std::wstring wide(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(std::max(n, 0)), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                              n);
    return out;
}

// The full path with the prefix that lifts the 260-character limit; false for a path that is
// no UTF-8 or that Windows cannot make whole.
bool longPath(const std::string& path, std::wstring& out) {
    std::wstring w = wide(path);
    if (w.empty())
        return false;
    std::replace(w.begin(), w.end(), L'/', L'\\');
    if (w.starts_with(L"\\\\?\\")) {
        out = std::move(w);
        return true;
    }
    const DWORD n = ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return false;
    std::wstring full(n, L'\0');
    const DWORD got = ::GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
    if (got == 0 || got >= n)
        return false;
    full.resize(got);
    if (full.starts_with(L"\\\\.\\")) // a device, which the checks below refuse
        out = std::move(full);
    else if (full.starts_with(L"\\\\"))
        out = L"\\\\?\\UNC\\" + full.substr(2);
    else
        out = L"\\\\?\\" + full;
    return true;
}

// What an open handle is: a file on a disk, a folder, or something else (a console, a pipe,
// a printer port).
enum class Kind { Regular, Folder, Other };

Kind kindOf(HANDLE h, BY_HANDLE_FILE_INFORMATION& info) {
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info))
        return Kind::Other;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Kind::Folder;
    return Kind::Regular;
}

std::optional<std::string> refusal(Kind kind) {
    switch (kind) {
    case Kind::Regular:
        return std::nullopt;
    case Kind::Folder:
        return failure(ERROR_DIRECTORY_NOT_SUPPORTED);
    case Kind::Other:
        break;
    }
    return kNotRegular;
}

// Opens path for looking only: no data access, so opening touches nothing; a link is followed
// to the file it names. Folders open too, to be told apart.
HANDLE openToLook(const std::wstring& path) {
    return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The path a handle has after every link on the way is followed.
std::optional<std::wstring> finalPath(HANDLE h) {
    std::wstring out(512, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD n = ::GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return std::nullopt;
        if (n < out.size()) {
            out.resize(n);
            return out;
        }
        out.assign(n + 1, L'\0');
    }
    return std::nullopt;
}

// Where a save goes: its folder (with a closing backslash) and name.
struct Target {
    std::wstring folder;
    std::wstring name;
    bool exists = false;
};

bool split(const std::wstring& path, Target& target) {
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos)
        return false;
    target.folder = path.substr(0, slash + 1);
    target.name = path.substr(slash + 1);
    return true;
}

// The longest name that NTFS and FAT keep, in UTF-16 units.
constexpr size_t kNameMax = 255;

// Windows says only that a path was not found where a part of it is a file: told apart here,
// as the player can then see what to change.
DWORD whyNotFound(const std::wstring& path) {
    for (size_t slash = path.rfind(L'\\'); slash != std::wstring::npos && slash > 4;
         slash = path.rfind(L'\\', slash - 1)) {
        const DWORD attributes = ::GetFileAttributesW(path.substr(0, slash).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            continue;
        return attributes & FILE_ATTRIBUTE_DIRECTORY ? ERROR_PATH_NOT_FOUND : ERROR_DIRECTORY;
    }
    return ERROR_PATH_NOT_FOUND;
}

std::optional<std::string> findTarget(const std::wstring& path, Target& target) {
    const Handle look(openToLook(path));
    if (!look.valid()) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_PATH_NOT_FOUND)
            return failure(whyNotFound(path));
        if (error != ERROR_FILE_NOT_FOUND)
            return failure(error);
        // A new file; a missing folder shows when the file is created.
        if (!split(path, target))
            return failure(ERROR_INVALID_NAME);
    } else {
        BY_HANDLE_FILE_INFORMATION info = {};
        if (auto refused = refusal(kindOf(look.h, info)))
            return refused;
        // A write-protected game is the player's wish to keep it.
        if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            return failure(ERROR_ACCESS_DENIED);
        // A link leads to the file it names, which is the one replaced.
        const auto real = finalPath(look.h);
        if (!real || !split(*real, target))
            return lastFailure();
        target.exists = true;
    }
    if (target.name.empty() || target.name == L"." || target.name == L"..")
        return failure(ERROR_DIRECTORY_NOT_SUPPORTED);
    if (target.name.size() > kNameMax)
        return failure(ERROR_FILENAME_EXCED_RANGE);
    return std::nullopt;
}

constexpr size_t kRandomLength = 12;
constexpr int kNameAttempts = 100;

std::wstring temporaryName() {
    static std::mt19937_64 bits = [] {
        std::random_device device;
        return std::mt19937_64((uint64_t(device()) << 32) ^ device() ^ ::GetTickCount64() ^
                               (uint64_t(::GetCurrentProcessId()) << 16));
    }();
    static const wchar_t digits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
    std::wstring name = wide(kTempPrefix);
    uint64_t b = bits();
    for (size_t i = 0; i < kRandomLength; ++i) {
        name.push_back(digits[b % 36]);
        b /= 36;
    }
    name += wide(kTempSuffix);
    return name;
}

bool isTemporaryName(std::wstring_view name) {
    const std::wstring prefix = wide(kTempPrefix), suffix = wide(kTempSuffix);
    if (name.size() != prefix.size() + kRandomLength + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    for (const wchar_t c : name.substr(prefix.size(), kRandomLength))
        if (!(c >= L'0' && c <= L'9') && !(c >= L'a' && c <= L'z'))
            return false;
    return true;
}

// A save killed before its rename leaves its temporary file behind. A save still running keeps
// its file open without sharing reading, from the moment the file is created (one call) to the
// rename; so a temporary file that opens here for reading is abandoned, and it is deleted
// through that very handle, never by name, so no other file can be taken in its place.
void removeAbandoned(const std::wstring& folder) {
    WIN32_FIND_DATAW found = {};
    const std::wstring pattern = folder + wide(kTempPrefix) + L"*" + wide(kTempSuffix);
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!isTemporaryName(found.cFileName) ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        const std::wstring path = folder + found.cFileName;
        const Handle file(::CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        BY_HANDLE_FILE_INFORMATION info = {};
        if (!file.valid() || kindOf(file.h, info) != Kind::Regular)
            continue;
        FILE_DISPOSITION_INFO dispose = {};
        dispose.DeleteFile = TRUE;
        (void)::SetFileInformationByHandle(file.h, FileDispositionInfo, &dispose, sizeof dispose);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

std::optional<std::string> writeAll(HANDLE h, std::span<const std::uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(h, data.data() + done, chunk, &written, nullptr))
            return lastFailure();
        if (written == 0)
            return failure(ERROR_DISK_FULL);
        done += written;
    }
    return std::nullopt;
}

// A complete file, flushed, under a temporary name in the target's folder, then renamed over
// the target in one step that is itself written through: a kill at any moment leaves either
// the earlier file or the new one.
std::optional<std::string> save(const Target& target, std::span<const std::uint8_t> data) {
    const std::wstring destination = target.folder + target.name;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::wstring path = target.folder + temporaryName();
        // Shared for deleting only, so that the rename below can go on while this handle
        // keeps the file from the clean-up of other saves.
        const Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return failure(error);
        }
        auto discard = [&] {
            FILE_DISPOSITION_INFO dispose = {};
            dispose.DeleteFile = TRUE;
            (void)::SetFileInformationByHandle(file.h, FileDispositionInfo, &dispose,
                                               sizeof dispose);
        };
        std::optional<std::string> error = writeAll(file.h, data);
        if (!error && !::FlushFileBuffers(file.h))
            error = lastFailure();
        if (!error && !::MoveFileExW(path.c_str(), destination.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            error = lastFailure();
        if (error)
            discard();
        return error;
    }
    return failure(ERROR_FILE_EXISTS);
}

// How long a file must have been left alone before a read of it can be trusted: well above
// the file system's time resolution and the read itself.
constexpr std::chrono::milliseconds kSettleTime{50};
constexpr int kReadAttempts = 4;

uint64_t ticks(const FILETIME& t) {
    return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// How much longer a file last written at written (100 ns ticks) must be left alone.
std::optional<std::chrono::nanoseconds> stillFor(uint64_t written) {
    FILETIME now = {};
    ::GetSystemTimeAsFileTime(&now);
    const auto age = std::chrono::nanoseconds(
        (static_cast<int64_t>(ticks(now)) - static_cast<int64_t>(written)) * 100);
    if (age >= kSettleTime || age <= -kSettleTime)
        return std::nullopt;
    return kSettleTime - age;
}

uint64_t sizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

std::optional<std::string> readAt(HANDLE h, size_t size, std::vector<std::uint8_t>& out) {
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(done);
        at.OffsetHigh = static_cast<DWORD>(uint64_t(done) >> 32);
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 20));
        if (!::ReadFile(h, out.data() + done, chunk, &n, &at)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_HANDLE_EOF)
                break;
            out.clear();
            return failure(error);
        }
        if (n == 0)
            break;
        done += n;
    }
    out.resize(done);
    return std::nullopt;
}

} // namespace

std::string reasonOfWindows(unsigned long error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return "soubor nebo složka neexistuje";
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return "přístup byl odepřen";
    case ERROR_WRITE_PROTECT:
        return "disk je určen jen pro čtení";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "na disku není dost místa";
    case ERROR_DISK_QUOTA_EXCEEDED:
        return "byla překročena kvóta disku";
    case ERROR_DIRECTORY_NOT_SUPPORTED:
        return "pod tímto jménem je složka, ne soubor";
    case ERROR_DIRECTORY:
        return "část cesty není složka";
    case ERROR_FILENAME_EXCED_RANGE:
        return "jméno souboru je příliš dlouhé";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return "jméno souboru obsahuje znaky, které Windows nedovolují";
    case ERROR_CANT_RESOLVE_FILENAME:
        return "cesta obsahuje příliš mnoho symbolických odkazů";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "je otevřeno příliš mnoho souborů";
    case ERROR_FILE_TOO_LARGE:
        return "soubor je příliš velký";
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_GEN_FAILURE:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
        return "chyba vstupu a výstupu zařízení";
    case ERROR_FILE_CORRUPT:
    case ERROR_DISK_CORRUPT:
        return "souborový systém disku je poškozený";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        return "soubor právě používá jiný program";
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NO_MEDIA_IN_DRIVE:
        return "zařízení se souborem není k dispozici";
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_FUNCTION:
        return "tato operace není na tomto disku podporována";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
        return "nedostatek paměti";
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_SEM_TIMEOUT:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_REM_NOT_LIST:
        return "síťový disk neodpovídá";
    case ERROR_LOGON_FAILURE:
        return "k síťovému disku se nelze přihlásit";
    case ERROR_NOT_SAME_DEVICE:
        return "soubor nelze přesunout na jiný disk";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "soubor tohoto jména už existuje";
    case ERROR_ENCRYPTION_FAILED:
    case ERROR_FILE_ENCRYPTED:
        return "soubor je zašifrovaný a nelze jej otevřít";
    case ERROR_VIRUS_INFECTED:
    case ERROR_VIRUS_DELETED:
        return "antivirový program soubor zablokoval";
    case ERROR_FILE_OFFLINE:
    case ERROR_CLOUD_FILE_PROVIDER_NOT_RUNNING:
    case ERROR_CLOUD_FILE_UNSUCCESSFUL:
        return "soubor je uložen jen v cloudu a teď jej nelze stáhnout";
    case ERROR_OPERATION_ABORTED:
        return "operace byla přerušena, zkuste to znovu";
    default:
        return "chyba systému Windows číslo " + std::to_string(error);
    }
}

std::optional<std::string> writeAtomically(const std::string& path,
                                           std::span<const std::uint8_t> data, TempFile) {
    // Windows has no file without a name: every save writes a named temporary file.
    if (path.empty())
        return failure(ERROR_FILE_NOT_FOUND);
    std::wstring full;
    if (!longPath(path, full))
        return failure(ERROR_INVALID_NAME);
    Target target;
    if (auto refused = findTarget(full, target))
        return refused;
    removeAbandoned(target.folder);
    return save(target, data);
}

std::optional<std::string> readPrefix(const std::string& path, size_t limit,
                                      std::vector<std::uint8_t>& out,
                                      const std::function<void()>& duringRead) {
    out.clear();
    if (path.empty())
        return failure(ERROR_FILE_NOT_FOUND);
    std::wstring full;
    if (!longPath(path, full))
        return failure(ERROR_INVALID_NAME);
    // Looked at before it is opened for reading, since opening a device or a pipe for data
    // may already do something.
    {
        const Handle look(openToLook(full));
        if (!look.valid()) {
            const DWORD error = ::GetLastError();
            return failure(error == ERROR_PATH_NOT_FOUND ? whyNotFound(full) : error);
        }
        BY_HANDLE_FILE_INFORMATION info = {};
        if (auto refused = refusal(kindOf(look.h, info)))
            return refused;
    }
    const Handle file(::CreateFileW(full.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return lastFailure();
    BY_HANDLE_FILE_INFORMATION info = {};
    if (auto refused = refusal(kindOf(file.h, info)))
        return refused;

    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(limit, sizeOf(info)));
    // Another program writing the file meanwhile would give a mixture of two games: its size
    // or time would change. A file written that recently is read again once it has been still.
    for (int attempt = 1;; ++attempt) {
        const BY_HANDLE_FILE_INFORMATION before = info;
        if (auto error = readAt(file.h, wanted, out))
            return error;
        if (duringRead)
            duringRead();
        if (!::GetFileInformationByHandle(file.h, &info)) {
            out.clear();
            return lastFailure();
        }
        if (sizeOf(info) != sizeOf(before) ||
            ticks(info.ftLastWriteTime) != ticks(before.ftLastWriteTime)) {
            out.clear();
            return kChangedWhileRead;
        }
        const auto unsettled = stillFor(ticks(info.ftLastWriteTime));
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
