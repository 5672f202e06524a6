#include "entry_columns.h"

#include "core/bit_cast.h"

#include "core/bus_list_text.h"
#include "core/number_text.h"

namespace karvon::cli {

TEntryColumns OscColumns() {
    return {{"osc", [](const TEntryRow& r) -> TCell { return std::string(r.Osc); }}};
}

TEntryColumns IndexColumns() {
    return {{"index", [](const TEntryRow& r) -> TCell { return std::int64_t{r.Index}; }}};
}

TEntryColumns BusColumns() {
    return {{"bus", [](const TEntryRow& r) -> TCell { return BusListText(r.Entry.BusFreq); }},
            {"bits", [](const TEntryRow& r) -> TCell { return FloatBitsText(r.Entry.BusFreq); }}};
}

TEntryColumns PpmColumns() {
    return {{"ppm", [](const TEntryRow& r) -> TCell { return PpmText(r.ErrorPpm); }}};
}

TEntryColumns DividerColumns() {
    return {{"synr", [](const TEntryRow& r) -> TCell { return std::int64_t{r.Entry.Synr}; }},
            {"refdv", [](const TEntryRow& r) -> TCell { return std::int64_t{r.Entry.Refdv}; }},
            {"postdiv", [](const TEntryRow& r) -> TCell { return std::int64_t{r.Entry.Postdiv}; }}};
}

TEntryColumns RegisterColumns() {
    return {{"SYNR", [](const TEntryRow& r) -> TCell { return r.Settings->SynText; }},
            {"REFDV", [](const TEntryRow& r) -> TCell { return r.Settings->RefText; }},
            {"POSTDIV", [](const TEntryRow& r) -> TCell { return r.Settings->PostText; }},
            {"VCO", [](const TEntryRow& r) -> TCell { return r.Settings->FvcoText; }},
            {"REFCLK", [](const TEntryRow& r) -> TCell { return r.Settings->FrefText; }},
            {"LOCK", [](const TEntryRow& r) -> TCell { return r.Settings->LockTimeText; }},
            {"FDIV", [](const TEntryRow& r) -> TCell { return r.Settings->FdivText; }}};
}

TEntryColumns WarningColumns() {
    return {{"warning", [](const TEntryRow& r) -> TCell { return r.Settings->FlashClockText; }}};
}

TEntryColumns Join(std::initializer_list<TEntryColumns> sets) {
    TEntryColumns joined;
    for (const TEntryColumns& set : sets) joined.insert(joined.end(), set.begin(), set.end());
    return joined;
}

std::vector<std::string> ColumnNames(const TEntryColumns& columns) {
    std::vector<std::string> names;
    for (const TEntryColumn& column : columns) names.emplace_back(column.Name);
    return names;
}

void FillCells(const TEntryColumns& columns, const TEntryRow& row, std::vector<TCell>& cells) {
    cells.clear();
    for (const TEntryColumn& column : columns) cells.push_back(column.Cell(row));
}

TTableSource EntryTable(const TEntryColumns& columns, std::size_t rowCount,
                        std::function<void(std::size_t, TEntryRow&)> fillRow) {
    return {ColumnNames(columns), rowCount,
            [columns, fillRow = std::move(fillRow)](std::size_t r, std::vector<TCell>& cells) {
                TEntryRow row;
                fillRow(r, row);
                FillCells(columns, row, cells);
            }};
}

std::string FloatBitsText(float value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    const auto bits = BitCast<std::uint32_t>(value);
    std::string text(8, '0');
    for (int i = 0; i < 8; ++i) text[static_cast<std::size_t>(i)] = Digits[(bits >> (28 - 4 * i)) & 0xF];
    return text;
}

std::string PpmText(Extended errorPpm) { return FormatFixed(StoreDouble(errorPpm), 3, "0.000", '.'); }

}  // namespace karvon::cli
