#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace valdorin::savefile {

// Each returns std::nullopt on success, or the reason for the player, in Czech.

// How the new file is first written, before it replaces the target.
enum class TempFile {
    Unnamed, // a file without a name until it is complete; a named one where that is refused
    Named,   // a named temporary file from the start
};

// Puts data in place under path only when it is completely written and flushed: it goes to a
// new file in the same folder first and is renamed over the target, so a failure leaves an
// earlier file of that name as it was. Only a regular file is replaced, keeping its
// permissions; a symbolic link to one stays and the file it points to is replaced. Anything
// else (a folder, a device, a pipe, a link that leads nowhere) and a write-protected file are
// refused and left untouched. A temporary file that an earlier save, killed at the wrong
// moment, left in the folder is removed.
std::optional<std::string> writeAtomically(const std::string& path,
                                           std::span<const std::uint8_t> data,
                                           TempFile temp = TempFile::Unnamed);

// Reads at most limit bytes from the start of the file into out, and no more than the file's
// reported size. Only a regular file is read; a pipe, a device or a socket is refused without
// waiting for it, and so is a file whose size or modification time changed during the read.
// duringRead, for tests, runs between the read and that check.
std::optional<std::string> readPrefix(const std::string& path, size_t limit,
                                      std::vector<std::uint8_t>& out,
                                      const std::function<void()>& duringRead = {});

// The reason for an errno value, in Czech.
std::string reasonOf(int error);

#ifdef _WIN32
// The reason for a Windows error code (GetLastError), in Czech.
std::string reasonOfWindows(unsigned long error);
#endif

// The temporary file names that a save may leave for a moment beside its target.
inline constexpr const char* kTempPrefix = ".valdorin-";
inline constexpr const char* kTempSuffix = ".tmp";

} // namespace valdorin::savefile
