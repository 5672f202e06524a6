#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace karvon::testing_support {

// A fresh empty directory, removed with everything in it at the end of the test.
class TTempDirectory {
public:
    TTempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "karvon-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        Path = pattern;
    }
    ~TTempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    TTempDirectory(const TTempDirectory&) = delete;
    TTempDirectory& operator=(const TTempDirectory&) = delete;

    std::filesystem::path Path;
};

// Makes a directory the current one for the guard's lifetime, for code that uses relative names.
class TCurrentDirectoryGuard {
public:
    explicit TCurrentDirectoryGuard(const std::filesystem::path& directory)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~TCurrentDirectoryGuard() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    TCurrentDirectoryGuard(const TCurrentDirectoryGuard&) = delete;
    TCurrentDirectoryGuard& operator=(const TCurrentDirectoryGuard&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace karvon::testing_support
