/*
 * Picks a data folder from the environment, creates what is missing of it and makes it the current
 * directory. A failure in creating or entering it goes into one error code and is reported once.
 */
#include "ui/data_home.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace karvon {

namespace {

namespace fs = std::filesystem;

// Like create_directories, but each folder it makes is readable by the user alone.
void CreatePrivateDirectories(const fs::path& directory, std::error_code& error) {
    fs::path partial;
    // For /home/u/.local the path grows as /, /home, /home/u, /home/u/.local. Only a folder made
    // here gets its permissions set; existing ones keep theirs.
    for (const fs::path& part : directory) {
        partial /= part;
        // false without an error where the folder is there already.
        if (fs::create_directory(partial, error))
            fs::permissions(partial, fs::perms::owner_all, fs::perm_options::replace, error);
        if (error) return;
    }
}

}  // namespace

void EnterDataHome() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path directory;
    // A relative or empty XDG_DATA_HOME counts as unset, and HOME is tried next.
    if (dataHome != nullptr && fs::path(dataHome).is_absolute())
        directory = fs::path(dataHome) / "karvon-calc";
    else if (home != nullptr && *home != '\0')
        directory = fs::path(home) / ".local/share/karvon-calc";
    else {
        std::cerr << "karvon-calc: neither XDG_DATA_HOME nor HOME is set; staying in the current directory\n";
        return;
    }
    std::error_code error;
    CreatePrivateDirectories(directory, error);
    if (!error) fs::current_path(directory, error);
    if (error)
        std::cerr << "karvon-calc: cannot work in " << directory << ": " << error.message()
                  << "; staying in the current directory\n";
}

}  // namespace karvon
