#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karvon::cli {

// An argument as a POSIX shell reads it back: bare where that is safe, else
// quoted. Inside a C comment: "*/" and control characters are escaped ($'...').
std::string ShellQuoted(std::string_view argument);

// The C header a command writes: the register fragment under a comment that
// names the tool's version and the command line that made it (so it can be
// run again; without its -o and --depfile, which do not change the text), inside an
// include guard named from the macro prefix. Nothing in it changes from run
// to run of the same command: no date, no path but those typed.
std::string HeaderFile(std::string_view prefix, const std::vector<std::string>& arguments, std::string_view fragment);

}  // namespace karvon::cli
