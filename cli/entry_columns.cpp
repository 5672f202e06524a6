/*
 * Turns bus entries into table cells through column sets that each pair a header and a JSON key
 * with a function reading one TEntryRow. A command joins the sets it wants, may drop some for
 * narrow text, and passes them to EntryTable with a callback that fills a row; the writer then
 * asks for the cells row by row. A row must carry the fields its columns read.
 */
#include "entry_columns.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "core/bit_cast.h"

#include "cli_support.h"
#include "core/bus_list_text.h"
#include "core/number_text.h"

namespace karvon::cli {

namespace {

// "0x44" gives 68; "N/A" gives null.
TCell RegisterCell(const std::string& text, std::uint8_t value) {
    // The text decides, because the byte alone cannot tell a real 0 from a register that does not
    // apply.
    return {text, text.starts_with("0x") ? TJson(value) : TJson(nullptr)};
}

// JSON gives the warning itself with its calculated flash clock; text and TSV the flash clock only.
TCell WarningCell(const TRegisterSettings& settings) {
    // Without a warning the text cell is empty and the JSON value null, so the column is present
    // in every row.
    if (settings.FdivWarning.empty()) return {"", nullptr};
    return {settings.FlashClockText,
            TJson{{"label", FoldedLines(settings.FdivWarning)},
                  {"flash_clock_mhz", DecimalCell(settings.FlashClockText).JsonValue()}}};
}

}  // namespace

TEntryColumns OscColumns() {
    // Cell is a plain function pointer, so the lambdas in these sets cannot capture; whatever they
    // show has to come from the row.
    return {{"osc", "osc", [](const TEntryRow& r) { return DecimalCell(std::string(r.Osc)); }}};
}

TEntryColumns IndexColumns() {
    return {{"index", "index", [](const TEntryRow& r) { return IntegerCell(r.Index); }}};
}

TEntryColumns BusColumns() {
    // The bits column shows the float's exact pattern beside the text, so values that differ only
    // in their last bits can be told apart.
    return {{"bus", "bus", [](const TEntryRow& r) { return DecimalCell(BusListText(r.Entry.BusFreq)); }},
            {"bits", "bits", [](const TEntryRow& r) { return TextCell(FloatBitsText(r.Entry.BusFreq)); }}};
}

TEntryColumns PpmColumns() {
    return {{"ppm", "ppm", [](const TEntryRow& r) { return DecimalCell(PpmText(r.ErrorPpm)); }}};
}

TEntryColumns DividerColumns() {
    return {{"synr", "synr", [](const TEntryRow& r) { return IntegerCell(r.Entry.Synr); }},
            {"refdv", "refdv", [](const TEntryRow& r) { return IntegerCell(r.Entry.Refdv); }},
            {"postdiv", "postdiv", [](const TEntryRow& r) { return IntegerCell(r.Entry.Postdiv); }}};
}

// Settings is null in a fresh row and is dereferenced here and in WarningColumns without a test,
// so the fillRow of a table with these columns must set it. The JSON keys end in _register where a
// lower-case header would collide with the synr, refdv and postdiv of DividerColumns.
TEntryColumns RegisterColumns() {
    return {
        {"SYNR", "synr_register", [](const TEntryRow& r) { return RegisterCell(r.Settings->SynText, r.Settings->Synr); }},
        {"REFDV", "refdv_register",
         [](const TEntryRow& r) { return RegisterCell(r.Settings->RefText, r.Settings->Refdv); }},
        {"POSTDIV", "postdiv_register",
         [](const TEntryRow& r) { return RegisterCell(r.Settings->PostText, r.Settings->Postdiv); }},
        {"VCO", "vco", [](const TEntryRow& r) { return DecimalCell(r.Settings->FvcoText); }},
        {"REFCLK", "refclk", [](const TEntryRow& r) { return DecimalCell(r.Settings->FrefText); }},
        {"LOCK", "lock_time", [](const TEntryRow& r) { return DecimalCell(r.Settings->LockTimeText); }},
        {"FDIV", "fdiv_register", [](const TEntryRow& r) { return RegisterCell(r.Settings->FdivText, r.Settings->Fdiv); }}};
}

TEntryColumns WarningColumns() {
    return {{"warning", "warning", [](const TEntryRow& r) { return WarningCell(*r.Settings); }}};
}

TEntryColumns ExactPpmColumns() {
    return {{"exact_ppm", "exact_ppm", [](const TEntryRow& r) { return DecimalCell(r.ExactPpm); }}};
}

// Columns appear in the order of the sets; duplicates are not removed.
TEntryColumns Join(std::initializer_list<TEntryColumns> sets) {
    TEntryColumns joined;
    for (const TEntryColumns& set : sets) joined.insert(joined.end(), set.begin(), set.end());
    return joined;
}

// Matches wideOnly against the header, not the JSON key, and by exact case: "SYNR" drops the
// register column and leaves the divider column "synr". A name that matches no column has no
// effect.
TEntryColumns ShownColumns(const TEntryColumns& columns, TOutputFormat format, bool wide,
                           std::initializer_list<std::string_view> wideOnly) {
    if (format != TOutputFormat::Text || wide) return columns;
    TEntryColumns shown;
    for (const TEntryColumn& column : columns)
        if (std::find(wideOnly.begin(), wideOnly.end(), column.Name) == wideOnly.end()) shown.push_back(column);
    return shown;
}

void AddWideOption(CLI::App& command, bool& wide) {
    command.add_flag("--wide", wide,
                     "text: every column, however wide the lines (by default the text leaves some out to fit " +
                         std::to_string(TextWidth) + " columns; tsv and json have them all)");
}

std::vector<std::string> ColumnNames(const TEntryColumns& columns) {
    std::vector<std::string> names;
    for (const TEntryColumn& column : columns) names.emplace_back(column.Name);
    return names;
}

std::vector<std::string> JsonKeys(const TEntryColumns& columns) {
    std::vector<std::string> keys;
    for (const TEntryColumn& column : columns) keys.emplace_back(column.JsonKey);
    return keys;
}

void FillCells(const TEntryColumns& columns, const TEntryRow& row, std::vector<TCell>& cells) {
    // Emptied first, so the writer can pass the same vector for every row.
    cells.clear();
    for (const TEntryColumn& column : columns) cells.push_back(column.Cell(row));
}

// The table keeps its own copy of the columns, so the caller's may go. Whatever fillRow captured
// by reference must live until the table has been written.
TTableSource EntryTable(const TEntryColumns& columns, std::size_t rowCount,
                        std::function<void(std::size_t, TEntryRow&)> fillRow) {
    return {ColumnNames(columns), JsonKeys(columns), rowCount,
            [columns, fillRow = std::move(fillRow)](std::size_t r, std::vector<TCell>& cells) {
                // A new row for each call, so a field that fillRow leaves alone holds its default
                // and not the previous row's value.
                TEntryRow row;
                fillRow(r, row);
                FillCells(columns, row, cells);
            }};
}

std::string FloatBitsText(float value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    const auto bits = BitCast<std::uint32_t>(value);
    std::string text(8, '0');
    // Takes the highest four bits first, with shifts from 28 down to 0, so the byte order of the
    // machine does not matter. 16.0 has the bits 0x41800000 and gives "41800000".
    for (int i = 0; i < 8; ++i) text[static_cast<std::size_t>(i)] = Digits[(bits >> (28 - 4 * i)) & 0xF];
    return text;
}

}  // namespace karvon::cli
