#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace CLI {
class App;
class Option;
}

namespace karvon::cli {

enum class TOutputFormat { Text, Tsv, Json };

// --format text|tsv|json (plus any extra names the command allows), default text.
CLI::Option* AddFormatOption(CLI::App& command, std::string& format, std::vector<std::string> extraFormats = {});
TOutputFormat OutputFormatFromName(const std::string& name);

// A cell keeps its type for JSON; text and TSV write integers in decimal.
using TCell = std::variant<std::string, std::int64_t>;

struct TOutputTable {
    std::vector<std::string> Columns;
    std::vector<std::vector<TCell>> Rows;
};

void WriteTable(std::ostream& out, const TOutputTable& table, TOutputFormat format);

}  // namespace karvon::cli
