#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended.h"
#include "core/pll_candidate.h"
#include "core/register_settings.h"
#include "output_table.h"

namespace CLI {
class App;
}

namespace karvon::cli {

// What one row of bus-entry results shows, in any command.
struct TEntryRow {
    std::int32_t Index = 0;              // in the bus list of its oscillator
    TPllCandidate Entry{};
    const TRegisterSettings* Settings = nullptr;  // for the register and warning columns
    std::string_view Osc;                // the oscillator item (find)
    Extended ErrorPpm{};                 // against the target, from the 32-bit bus frequency (find)
    std::string ExactPpm;                // the clock's own error, exactly, as text (find)
};

struct TEntryColumn {
    const char* Name;     // the text and TSV header
    const char* JsonKey;  // the JSON key: unlike the headers, no two differ in case only
    TCell (*Cell)(const TEntryRow& row);
};
using TEntryColumns = std::vector<TEntryColumn>;

// The column sets, each defined once and shared by the commands.
TEntryColumns OscColumns();       // osc
TEntryColumns IndexColumns();     // index
TEntryColumns BusColumns();       // bus, bits
TEntryColumns PpmColumns();       // ppm
TEntryColumns DividerColumns();   // synr, refdv, postdiv
TEntryColumns RegisterColumns();  // SYNR, REFDV, POSTDIV, VCO, REFCLK, LOCK, FDIV
TEntryColumns WarningColumns();   // warning
TEntryColumns ExactPpmColumns();  // exact_ppm

TEntryColumns Join(std::initializer_list<TEntryColumns> sets);

// The text form of a table fits a terminal of TextWidth columns unless --wide
// asks for every column: the columns of wideOnly are left out of it then
// (never of TSV or JSON, whose readers are programs).
inline constexpr std::size_t TextWidth = 80;
TEntryColumns ShownColumns(const TEntryColumns& columns, TOutputFormat format, bool wide,
                           std::initializer_list<std::string_view> wideOnly);

// --wide, for a command whose text form leaves columns out.
void AddWideOption(CLI::App& command, bool& wide);

std::vector<std::string> ColumnNames(const TEntryColumns& columns);
std::vector<std::string> JsonKeys(const TEntryColumns& columns);
void FillCells(const TEntryColumns& columns, const TEntryRow& row, std::vector<TCell>& cells);

// A table of rowCount rows of these columns; fillRow sets up the row to show.
TTableSource EntryTable(const TEntryColumns& columns, std::size_t rowCount,
                        std::function<void(std::size_t, TEntryRow&)> fillRow);

// The 8 upper-case hexadecimal digits of a float's bits.
std::string FloatBitsText(float value);

}  // namespace karvon::cli
