#pragma once

#include <span>
#include <string>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace karvon::cli {

// A command line the parser refused, in this program's words and naming the
// option: the parser's own texts never reach the user.
std::string ParseErrorText(const CLI::ParseError& error, CLI::App& app, std::span<char* const> args);

}  // namespace karvon::cli
