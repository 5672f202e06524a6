#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace karvon::testing_support {

// The JSON key of each TSV column: the headers SYNR and synr differ in case only, the keys not.
inline const std::map<std::string, std::string> JsonKeyOfColumn = {
    {"osc", "osc"},       {"index", "index"},     {"bus", "bus"},
    {"bits", "bits"},     {"ppm", "ppm"},         {"synr", "synr"},
    {"refdv", "refdv"},   {"postdiv", "postdiv"}, {"SYNR", "synr_register"},
    {"REFDV", "refdv_register"}, {"POSTDIV", "postdiv_register"}, {"VCO", "vco"},
    {"REFCLK", "refclk"}, {"LOCK", "lock_time"},  {"FDIV", "fdiv_register"},
    {"warning", "warning"}, {"exact_ppm", "exact_ppm"}};

// Whether a JSON value carries what a text or TSV cell shows: numbers as numbers,
// "0x44" as 68, "N/A" and empty cells as null, the warning as an object with its flash clock.
inline bool SameValue(const nlohmann::json& value, const std::string& cell) {
    if (value.is_null()) return cell.empty() || cell == "N/A";
    if (value.is_string()) return value.get<std::string>() == cell;
    if (value.is_object()) return value.contains("label") && SameValue(value.at("flash_clock_mhz"), cell);
    if (cell.starts_with("0x")) return value.is_number_integer() && value.get<int>() == std::stoi(cell, nullptr, 16);
    return value.is_number() && value == nlohmann::json::parse(cell);
}

}  // namespace karvon::testing_support
