#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/family_profile.h"

namespace CLI {
class App;
class Option;
}

namespace karvon::cli {

enum class TOutputFormat { Text, Tsv, Json };

// --format text|tsv|json (plus any extra names the command allows), default text.
CLI::Option* AddFormatOption(CLI::App& command, std::string& format, std::vector<std::string> extraFormats = {});
TOutputFormat OutputFormatFromName(const std::string& name);

using TJson = nlohmann::ordered_json;

// A cell as text and TSV show it, and as JSON gives it: frequencies, ppm, times
// and register bytes as numbers, what does not apply as null.
struct TCell {
    std::string Text;
    TJson Json;                 // unless JsonFromText
    bool JsonFromText = false;  // a decimal, read from Text only when JSON is written: TSV rows never need it

    TJson JsonValue() const;
};

TCell TextCell(std::string text);            // a string in JSON too
TCell IntegerCell(std::int64_t value);
TCell DecimalCell(std::string text);         // "40.00000" gives 40.0; text no number is std::logic_error

// A table whose rows are made one at a time as they are written, so that a
// table of millions of rows never sits in memory. FillRow may be called more
// than once for a row (the text form measures the columns first).
struct TTableSource {
    std::vector<std::string> Columns;   // text and TSV headers
    std::vector<std::string> JsonKeys;  // in the same order
    std::size_t RowCount = 0;
    std::function<void(std::size_t row, std::vector<TCell>& cells)> FillRow;
};

// JSON gives one object: jsonFields (what the rows are of: family, oscillator,
// target), then the rows as an array under "rows".
void WriteTable(std::ostream& out, const TTableSource& table, TOutputFormat format, const TJson& jsonFields);

// The JSON fields of a list of one oscillator: its family and the list item.
TJson ListFields(TMcuFamily family, const std::string& oscItem);

// One JSON object with the cells under their keys.
void WriteObject(std::ostream& out, const std::vector<std::string>& keys, const std::vector<TCell>& cells);

}  // namespace karvon::cli
