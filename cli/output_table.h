#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// A table whose rows are made one at a time as they are written, so that a
// table of millions of rows never sits in memory. FillRow may be called more
// than once for a row (the text form measures the columns first).
struct TTableSource {
    std::vector<std::string> Columns;
    std::size_t RowCount = 0;
    std::function<void(std::size_t row, std::vector<TCell>& cells)> FillRow;
};

void WriteTable(std::ostream& out, const TTableSource& table, TOutputFormat format);

// One JSON object with the cells under their column names.
void WriteObject(std::ostream& out, const std::vector<std::string>& names, const std::vector<TCell>& cells);

}  // namespace karvon::cli
