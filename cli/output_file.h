#pragma once

#include <filesystem>
#include <string>

namespace karvon::cli {

// The text the C library gives a system error number.
std::string ErrorText(int error);

// The file of -o while a run writes it. A build points -o at its generated
// header, often through a symlink into a shared include folder, so:
// - a symlink is followed and its target written: the link stays a link;
// - only a regular file is ever replaced: a device, FIFO, socket or directory
//   is refused before anything is written;
// - the text goes to a temporary file beside the target, which replaces the
//   target only when the run succeeds and only when its text differs: an
//   unchanged file keeps its time stamp and nothing that depends on it rebuilds;
// - a replacement keeps the old file's mode, owner and group where it may;
// - SIGINT, SIGTERM and SIGHUP remove the temporary before ending the
//   program (on POSIX systems).
class TOutputFile {
public:
    // Throws TCliError (OutputExitCode) naming the path and the reason.
    explicit TOutputFile(const std::filesystem::path& path);
    ~TOutputFile();  // removes the temporary of a run that did not commit
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    int Descriptor() const { return m_fd; }

    // Closes the temporary and puts its text in place; writeError is the
    // first error of the run's writes (0: none). Throws TCliError.
    void Commit(int writeError);

private:
    [[noreturn]] void Fail(const std::string& reason) const;

    std::filesystem::path m_named;      // as typed, for messages
    std::filesystem::path m_target;     // its symlinks followed
    std::filesystem::path m_temporary;  // empty once removed or moved into place
    bool m_existed = false;
    int m_fd = -1;
};

}  // namespace karvon::cli
