#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#ifndef _WIN32
#include <cstdlib>
#endif

namespace valdorin::testing {

// A new folder of its own under the system's temporary folder, named prefix and six letters.
inline std::filesystem::path makeScratchFolder(const std::string& prefix) {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
#ifdef _WIN32
    // No mkdtemp: a random name, taken only if creating it makes a new folder.
    std::random_device device;
    std::mt19937 bits(device());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + "-";
        for (int i = 0; i < 6; ++i)
            name.push_back(static_cast<char>('a' + bits() % 26));
        if (std::filesystem::create_directory(base / name))
            return base / name;
    }
    throw std::runtime_error("no scratch folder could be made");
#else
    std::string name = (base / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("mkdtemp failed");
    return name;
#endif
}

} // namespace valdorin::testing
