/*
 * Writes one table in any of three forms: tab-separated values, aligned text or JSON. WriteTable
 * picks the writer, which asks FillRow for rows 0 to RowCount - 1 and puts out each before the
 * next, reusing one vector of cells. The text form goes through the rows twice, first for the
 * column widths. TSV and text show a cell's Text, while JSON takes JsonValue, which turns a
 * decimal's text into a number only at that point.
 */
#include "output_table.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <stdexcept>

#include "cli_support.h"

namespace karvon::cli {

namespace {

const std::string& CellText(const TCell& cell) { return cell.Text; }

void WriteTsv(std::ostream& out, const TTableSource& table) {
    for (std::size_t c = 0; c < table.Columns.size(); ++c) out << (c ? "\t" : "") << table.Columns[c];
    out << '\n';
    std::vector<TCell> cells;
    for (std::size_t r = 0; r < table.RowCount; ++r) {
        // The vector still holds the row before, so FillRow must leave exactly this row's cells in
        // it.
        table.FillRow(r, cells);
        for (std::size_t c = 0; c < cells.size(); ++c) out << (c ? "\t" : "") << CellText(cells[c]);
        out << '\n';
    }
}

// Right-aligned columns, two blanks apart, for reading in a terminal; no line ends in blanks.
void WriteText(std::ostream& out, const TTableSource& table) {
    std::vector<std::size_t> widths;
    for (const auto& column : table.Columns) widths.push_back(column.size());
    std::vector<TCell> cells;
    for (std::size_t r = 0; r < table.RowCount; ++r) {
        table.FillRow(r, cells);
        // widths has one entry for each of Columns, so a row may have fewer cells than there are
        // headers but not more.
        for (std::size_t c = 0; c < cells.size(); ++c) widths[c] = std::max(widths[c], CellText(cells[c]).size());
    }
    std::string line;
    auto writeLine = [&](const std::vector<std::string>& texts) {
        line.clear();
        for (std::size_t c = 0; c < texts.size(); ++c) {
            if (c) line += "  ";
            // Both sizes are unsigned: FillRow must give a row the same texts in both passes, as a
            // longer one now would wrap the difference to a huge count.
            line.append(widths[c] - texts[c].size(), ' ');
            line += texts[c];
        }
        // A line of blanks alone gives npos, and npos + 1 is 0, so the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    };
    writeLine(table.Columns);
    std::vector<std::string> texts;
    for (std::size_t r = 0; r < table.RowCount; ++r) {
        table.FillRow(r, cells);
        texts.clear();
        for (const auto& cell : cells) texts.push_back(CellText(cell));
        writeLine(texts);
    }
}

TJson JsonObject(const std::vector<std::string>& keys, const std::vector<TCell>& cells) {
    TJson object = TJson::object();
    // Needs a key for every cell. The object is an ordered one, so the keys come out in column
    // order, and a repeated key would keep only its last value.
    for (std::size_t c = 0; c < cells.size(); ++c) object[keys[c]] = cells[c].JsonValue();
    return object;
}

// value.dump(2) with every line after the first indented by indent more.
void WriteIndented(std::ostream& out, const TJson& value, std::string_view indent) {
    // A line break inside a string is dumped as the two characters \n, so a raw one here always
    // belongs to the layout and the indent cannot alter a value.
    for (char c : value.dump(2)) {
        out << c;
        if (c == '\n') out << indent;
    }
}

// The fields, then the rows under "rows", one by one, in the layout of a
// whole dump with an indent of 2: a table of millions of rows is never held.
void WriteJson(std::ostream& out, const TTableSource& table, const TJson& fields) {
    out << "{\n";
    for (const auto& [key, value] : fields.items()) {
        out << "  " << TJson(key).dump() << ": ";
        WriteIndented(out, value, "  ");
        // The comma is right even after the last field, because "rows" always follows.
        out << ",\n";
    }
    out << "  \"rows\": [";
    std::vector<TCell> cells;
    for (std::size_t r = 0; r < table.RowCount; ++r) {
        table.FillRow(r, cells);
        out << (r ? ",\n    " : "\n    ");
        WriteIndented(out, JsonObject(table.JsonKeys, cells), "    ");
    }
    // Without rows the bracket closes at once, giving "rows": [] as a whole dump does.
    out << (table.RowCount ? "\n  ]\n}\n" : "]\n}\n");
}

}  // namespace

TCell TextCell(std::string text) {
    // Copied before the move below, which may leave text empty.
    TJson json = text;
    return {std::move(text), std::move(json), false};
}

TCell IntegerCell(std::int64_t value) { return {std::to_string(value), value, false}; }

// The null is only a placeholder that JsonValue never returns. A text that is no number goes
// unnoticed here and in TSV or text output; it throws once JSON is asked for.
TCell DecimalCell(std::string text) { return {std::move(text), nullptr, true}; }

TJson TCell::JsonValue() const {
    if (!JsonFromText) return Json;
    // The text comes from the program's own number writers: one that JSON does
    // not read as a number is their fault, to stop on, not a value to hide as null.
    TJson json = TJson::parse(Text, nullptr, false);
    // With exceptions off, a failed parse gives a discarded value, which is no number either: "1."
    // and ".5" end here, and so does "null", which parses well.
    if (!json.is_number()) throw std::logic_error("a decimal cell that JSON does not read as a number: '" + Text + "'");
    return json;
}

// The option writes to format itself, so the string must outlive the parsing and hold the default
// before this call, which records it for the help.
CLI::Option* AddFormatOption(CLI::App& command, std::string& format, std::vector<std::string> extraFormats) {
    std::vector<std::string> names{"text", "tsv", "json"};
    names.insert(names.end(), extraFormats.begin(), extraFormats.end());
    std::string help = "output format:";
    for (const auto& name : names) help += " " + name;
    return TakeOneOf(command.add_option("--format", format, help), names)->capture_default_str();
}

TOutputFormat OutputFormatFromName(const std::string& typed) {
    const std::string name = LowerCase(typed);
    if (name == "tsv") return TOutputFormat::Tsv;
    if (name == "json") return TOutputFormat::Json;
    if (name == "text") return TOutputFormat::Text;
    // A command's extra formats end here too, so it must deal with those names before calling.
    throw TCliError("unknown format '" + typed + "'", UsageExitCode);
}

void WriteTable(std::ostream& out, const TTableSource& table, TOutputFormat format, const TJson& jsonFields) {
    switch (format) {
        case TOutputFormat::Tsv: WriteTsv(out, table); break;
        case TOutputFormat::Json: WriteJson(out, table, jsonFields); break;
        case TOutputFormat::Text: WriteText(out, table); break;
    }
}

TJson ListFields(TMcuFamily family, const std::string& oscItem) {
    // Two pairs that each begin with a string make an object, not an array. An oscItem of "8"
    // becomes the number 8; one that JSON cannot read as a number throws std::logic_error.
    return {{"family", FamilyName(family)}, {"oscillator", DecimalCell(oscItem).JsonValue()}};
}

void WriteObject(std::ostream& out, const std::vector<std::string>& keys, const std::vector<TCell>& cells) {
    out << JsonObject(keys, cells).dump(2) << '\n';
}

}  // namespace karvon::cli
