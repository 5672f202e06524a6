#include "register_fragment.h"

#include <algorithm>
#include <string>

namespace karvon {

namespace {

void AppendCommentLine(std::string& out, std::string_view label, std::string_view value, std::string_view unit) {
    out += " * ";
    out += label;
    out += value;
    if (!unit.empty()) {
        out += ' ';
        out += unit;
    }
    out += '\n';
}

// One comment line per line of the message, which keeps its line breaks.
void AppendCommentMessage(std::string& out, std::string_view message) {
    for (std::size_t start = 0; start <= message.size();) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        out += " * ";
        out += message.substr(start, end - start);
        out += '\n';
        start = end + 1;
    }
}

void AppendDefine(std::string& out, std::string_view name, std::string_view value) {
    out += "#define ";
    out += name;
    out += std::string(14 - name.size(), ' ');
    out += value;
    out += '\n';
}

}  // namespace

std::string RegisterFragment(TMcuFamily family, std::string_view oscText, std::string_view busText,
                             const TRegisterSettings& settings) {
    std::string out = "/* PLL clock settings\n";
    AppendCommentLine(out, "Family:        ", FamilyName(family), "");
    AppendCommentLine(out, "Oscillator:    ", oscText, "MHz");
    AppendCommentLine(out, "Bus:           ", busText, "MHz");
    AppendCommentLine(out, "VCO:           ", settings.FvcoText, "MHz");
    AppendCommentLine(out, "REFCLK:        ", settings.FrefText, "MHz");
    AppendCommentLine(out, "Max lock time: ", settings.LockTimeText, "us");
    if (!settings.FdivWarning.empty()) AppendCommentMessage(out, settings.FdivWarning);
    out += " */\n";

    AppendDefine(out, "SYNR_VALUE", settings.SynText);
    AppendDefine(out, "REFDV_VALUE", settings.RefText);
    AppendDefine(out, "POSTDIV_VALUE", settings.PostText);
    if (settings.HasFdiv)
        AppendDefine(out, "FDIV_VALUE", settings.FdivText);
    else
        out += "/* FDIV_VALUE: " + settings.FdivText + ". " + std::string(NvmBelowOneMhzMessage) + " */\n";
    return out;
}

}  // namespace karvon
