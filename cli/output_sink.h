#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace karvon::cli {

class TOutputFile;

// Where a command's output goes: standard output, or a file (TOutputFile)
// that changes only when the command succeeds, so that a failed run never
// leaves a half-written file for a build to pick up. Every write error is
// kept and reported by Finish: a build step must not pass on an empty header.
class TOutputSink {
public:
    TOutputSink();
    ~TOutputSink();  // an unfinished run leaves its file as it was
    TOutputSink(const TOutputSink&) = delete;
    TOutputSink& operator=(const TOutputSink&) = delete;

    // From now on the output goes to the file of path. Throws TCliError.
    void WriteToFile(const std::filesystem::path& path);

    std::ostream& Stream();

    // Flushes and, for a file, puts its text in place. Throws TCliError naming
    // the reason of the first failed write; a reader that closed the pipe
    // early gets a TQuietExit instead, as such a reader wanted no more.
    void Finish();

private:
    class TBuffer;
    std::unique_ptr<TBuffer> m_buffer;
    std::unique_ptr<std::ostream> m_stream;
    std::unique_ptr<TOutputFile> m_file;  // none: standard output
};

// Ends the program with ExitCode and no message.
struct TQuietExit {
    int ExitCode;
};

// The exit code of a run whose reader closed the pipe, as a shell reports a process ended by SIGPIPE.
inline constexpr int ClosedPipeExitCode = 141;

}  // namespace karvon::cli
