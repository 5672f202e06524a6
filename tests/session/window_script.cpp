// Runs a fixed sequence of user actions on the main window's model and writes
// what the window shows after each, one JSON object a line, for the page's
// browser test to hold the page to.
//
// Usage: window_script SEQUENCE_FILE
// Lines: "family NAME", "integer", "osc ITEM", "bus ITEM"; "#" starts a comment.
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "session/family_names.h"
#include "session/main_window_model.h"
#include "session/refusal.h"

namespace karvon {
namespace {

// Replays scripted user actions on one window model and prints its state after each, so every line
// builds on those before it. Run splits a line into verb and operand, Act turns them into a model
// call, with PositionOf finding an item by its text, and Shown reads the model back. An unknown
// verb or unlisted item throws and ends the run through main, while a refused family is printed as
// an error and the script goes on.
int PositionOf(const std::vector<std::string>& items, const std::string& text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i);
    throw std::runtime_error(text + " is not listed");
}

TWindowChange Act(TMainWindowModel& model, const std::string& verb, const std::string& operand) {
    if (verb == "family") {
        try {
            return model.PickFamily(FamilyFromName(operand));
        } catch (const TRefusal& refusal) {
            TWindowChange refused;
            refused.Error = refusal.what();
            return refused;
        }
    }
    if (verb == "integer") return model.SwitchIntegerOnly();
    if (verb == "osc") return model.PickOscillator(PositionOf(model.OscItems(), operand));
    if (verb == "bus") return model.PickBus(PositionOf(model.BusItems(), operand));
    throw std::runtime_error("unknown action " + verb);
}

// A negative position means that nothing is chosen and gives an empty text instead of an index out
// of range.
std::string Chosen(const std::vector<std::string>& items, int position) {
    return position < 0 ? std::string() : items[static_cast<std::size_t>(position)];
}

nlohmann::json Shown(const TMainWindowModel& model, const std::string& action, const TWindowChange& change) {
    return {{"action", action},
            {"unchanged", change.None()},
            {"messages", change.Messages},
            {"error", change.Error},
            {"family", std::string(FamilyKey(model.Family()))},
            {"integerOnly", model.IntegerOnly()},
            {"oscItems", model.OscItems().size()},
            {"osc", Chosen(model.OscItems(), model.ChosenOsc())},
            {"busItems", model.BusItems().size()},
            {"bus", Chosen(model.BusItems(), model.ChosenBus())},
            {"results", model.ResultTexts()},
            {"fdivWarning", model.FdivWarning()}};
}

int Run(const char* sequenceFile) {
    std::ifstream sequence(sequenceFile);
    if (!sequence) throw std::runtime_error(std::string("cannot read ") + sequenceFile);
    auto state = std::make_unique<TCalculatorState>();
    const TUserOscStore noUserOscillators;
    TMainWindowModel model(*state, noUserOscillators);
    std::string line;
    while (std::getline(sequence, line)) {
        // Without a '#', find gives npos and substr keeps the whole line; a line that is only a
        // comment becomes empty and is skipped below.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string verb, operand;
        if (!(words >> verb)) continue;
        // One word only is taken as the operand. It stays empty for "integer", which needs none.
        words >> operand;
        const TWindowChange change = Act(model, verb, operand);
        // dump() without an indent keeps the object on one line, as a reader going line by line
        // needs.
        std::cout << Shown(model, verb + (operand.empty() ? "" : " " + operand), change).dump() << '\n';
    }
    return 0;
}

}  // namespace
}  // namespace karvon

// Exit codes: 0 for a finished run, 1 for an exception, 2 for a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: window_script SEQUENCE_FILE\n";
        return 2;
    }
    try {
        return karvon::Run(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "window_script: " << error.what() << '\n';
        return 1;
    }
}
