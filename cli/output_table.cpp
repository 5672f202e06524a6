#include "output_table.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli_support.h"

namespace karvon::cli {

namespace {

std::string CellText(const TCell& cell) {
    if (const auto* text = std::get_if<std::string>(&cell)) return *text;
    return std::to_string(std::get<std::int64_t>(cell));
}

void WriteTsv(std::ostream& out, const TOutputTable& table) {
    for (std::size_t c = 0; c < table.Columns.size(); ++c) out << (c ? "\t" : "") << table.Columns[c];
    out << '\n';
    for (const auto& row : table.Rows) {
        for (std::size_t c = 0; c < row.size(); ++c) out << (c ? "\t" : "") << CellText(row[c]);
        out << '\n';
    }
}

// Right-aligned columns, two blanks apart, for reading in a terminal.
void WriteText(std::ostream& out, const TOutputTable& table) {
    std::vector<std::size_t> widths;
    for (const auto& column : table.Columns) widths.push_back(column.size());
    for (const auto& row : table.Rows)
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], CellText(row[c]).size());
    auto writeLine = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c) line += "  ";
            line += std::string(widths[c] - cells[c].size(), ' ') + cells[c];
        }
        out << line << '\n';
    };
    writeLine(table.Columns);
    for (const auto& row : table.Rows) {
        std::vector<std::string> cells;
        for (const auto& cell : row) cells.push_back(CellText(cell));
        writeLine(cells);
    }
}

void WriteJson(std::ostream& out, const TOutputTable& table) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& row : table.Rows) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (std::size_t c = 0; c < row.size(); ++c)
            std::visit([&](const auto& value) { object[table.Columns[c]] = value; }, row[c]);
        rows.push_back(std::move(object));
    }
    out << rows.dump(2) << '\n';
}

}  // namespace

CLI::Option* AddFormatOption(CLI::App& command, std::string& format, std::vector<std::string> extraFormats) {
    std::vector<std::string> names{"text", "tsv", "json"};
    names.insert(names.end(), extraFormats.begin(), extraFormats.end());
    std::string help = "output format:";
    for (const auto& name : names) help += " " + name;
    return command.add_option("--format", format, help)->check(CLI::IsMember(names))->capture_default_str();
}

TOutputFormat OutputFormatFromName(const std::string& name) {
    if (name == "tsv") return TOutputFormat::Tsv;
    if (name == "json") return TOutputFormat::Json;
    if (name == "text") return TOutputFormat::Text;
    throw TCliError("unknown format '" + name + "'", UsageExitCode);
}

void WriteTable(std::ostream& out, const TOutputTable& table, TOutputFormat format) {
    switch (format) {
        case TOutputFormat::Tsv: WriteTsv(out, table); break;
        case TOutputFormat::Json: WriteJson(out, table); break;
        case TOutputFormat::Text: WriteText(out, table); break;
    }
}

}  // namespace karvon::cli
