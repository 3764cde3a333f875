#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace valdorin::savefile {

// Each returns std::nullopt on success, or the reason for the player, in Czech.

// Puts data in place under path only when it is completely written and flushed: it goes to a
// new file in the same folder first and is renamed over the target, so a failure leaves an
// earlier file of that name as it was. A write-protected target is refused, not replaced.
std::optional<std::string> writeAtomically(const std::string& path,
                                           std::span<const std::uint8_t> data);

// Reads at most limit bytes from the start of the file into out.
std::optional<std::string> readPrefix(const std::string& path, size_t limit,
                                      std::vector<std::uint8_t>& out);

// The reason for an errno value, in Czech.
std::string reasonOf(int error);

} // namespace valdorin::savefile
