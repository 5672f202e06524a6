// What the page's worker asks of the core, as plain JavaScript values. Numbers
// cross as texts written by the core itself, so that the page shows exactly the
// window's texts; an error comes back as { error } instead of a thrown pointer.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/crystal_list.h"
#include "catalogue/standard_crystals.h"
#include "catalogue/user_osc_store.h"
#include "cli/nearest_bus_search.h"
#include "core/advisory_messages.h"
#include "core/bus_table.h"
#include "core/calculator_state.h"
#include "core/decimal_separator.h"
#include "core/number_text.h"
#include "core/oscillator_choice.h"
#include "core/register_fragment.h"
#include "core/register_settings.h"
#include "ui/about_text.h"
#include "ui/app_title.h"
#include "web/new_osc_checks.h"

namespace karvon::web {

namespace {

using emscripten::val;

// The page writes and reads numbers with ".", as its links and the command line do.
constexpr char PageSeparator = '.';

TMcuFamily FamilyFromName(const std::string& name) { return name == "dorna" ? mfDorna : mfKarvon; }

val TextArray(const std::vector<std::string>& texts) {
    val array = val::array();
    for (const std::string& text : texts) array.call<void>("push", text);
    return array;
}

val MessageArray(const TOscillatorChoice& choice) {
    val array = val::array();
    for (std::string_view message : choice.Messages()) array.call<void>("push", std::string(message));
    return array;
}

val ErrorObject(const std::string& message) {
    val result = val::object();
    result.set("error", message);
    return result;
}

std::vector<float> FloatsOf(const val& values) { return emscripten::vecFromJSArray<float>(values); }

TUserOscStore UserStoreOf(const val& values) {
    TUserOscStore store;
    const std::vector<float> floats = FloatsOf(values);
    const std::size_t count = std::min(floats.size(), store.UserOscTable.size());
    std::copy_n(floats.begin(), count, store.UserOscTable.begin());
    store.LoadedCount = static_cast<int>(count);
    return store;
}

val SettingsObject(const TRegisterSettings& s) {
    val result = val::object();
    result.set("syn", s.SynText);
    result.set("ref", s.RefText);
    result.set("post", s.PostText);
    result.set("vco", s.FvcoText);
    result.set("refclk", s.FrefText);
    result.set("lock", s.LockTimeText);
    result.set("fdiv", s.FdivText);
    result.set("fdivWarning", s.FdivWarning);
    result.set("flashClock", s.FlashClockText);
    result.set("nvmNote", s.HasFdiv ? std::string() : std::string(NvmBelowOneMhzMessage));
    return result;
}

// Three decimals tell apart neighbouring 32-bit values, which lie 0.06 to 0.12 ppm apart.
std::string PpmText(Extended errorPpm) { return FormatFixed(StoreDouble(errorPpm), 3, "0.000", PageSeparator); }

}  // namespace

// One family and one oscillator choice at a time, as the window holds them.
class TPageCalculator {
public:
    TPageCalculator() : m_state(std::make_unique<TCalculatorState>()) {}

    void selectFamily(const std::string& family) {
        InstallProfile(*m_state, FamilyFromName(family) == mfDorna ? DornaProfile : KarvonProfile);
        Forget();
    }

    // The oscillator list for the family in force; userValues are the user's
    // frequencies in MHz, oldest first.
    val oscillators(bool integerOnly, const val& userValues) {
        m_state->IntegerOscOnly = integerOnly ? 1 : 0;
        return TextArray(FillCrystalList(*m_state, UserStoreOf(userValues), PageSeparator));
    }

    // { messages, buses } for an oscillator item text.
    val choose(const std::string& itemText) {
        Forget();
        try {
            const TOscillatorChoice choice = ChooseOscillator(*m_state, itemText);
            FillBusListTexts(*m_state, m_busTexts);
            m_oscText = itemText;
            val result = val::object();
            result.set("messages", MessageArray(choice));
            result.set("buses", TextArray(m_busTexts));
            return result;
        } catch (const std::exception& error) {
            return ErrorObject(error.what());
        }
    }

    // The seven results of a bus list position, its notes and its C fragment.
    val settings(int busIndex) {
        if (m_oscText.empty() || busIndex < 0 || busIndex >= m_state->BusCount)
            return ErrorObject("no bus entry " + std::to_string(busIndex) + " in the list shown");
        const TRegisterSettings settings = ComputeRegisterSettings(*m_state, busIndex);
        val result = SettingsObject(settings);
        result.set("fragment", RegisterFragment(m_state->ActiveProfile.Family, m_oscText,
                                                m_busTexts[static_cast<std::size_t>(busIndex)], settings));
        return result;
    }

    // The count bus entries nearest to target (a text in MHz) over the given
    // oscillator items: { rows, messages }, each message once.
    val find(const std::string& targetText, const val& oscItems, int count) {
        try {
            const Extended target = ParseNumberText(targetText, PageSeparator);
            if (!(target > Widen(0)) || !std::isfinite(StoreDouble(target)))
                return ErrorObject("target " + targetText + " MHz is not a frequency above 0");
            const std::vector<std::string> items = emscripten::vecFromJSArray<std::string>(oscItems);
            Forget();
            const cli::TNearBusSearch search =
                cli::FindNearestBuses(*m_state, items, target, static_cast<std::size_t>(std::max(count, 0)));
            return FoundRows(search, items);
        } catch (const std::exception& error) {
            return ErrorObject(error.what());
        }
    }

private:
    void Forget() {
        m_oscText.clear();
        m_busTexts.clear();
    }

    static val FoundRows(const cli::TNearBusSearch& search, const std::vector<std::string>& items) {
        val rows = val::array();
        std::vector<std::string_view> messages;
        for (const cli::TNearBus& row : search.Rows) {
            val found = SettingsObject(row.Settings);
            found.set("osc", items[row.OscPosition]);
            found.set("index", row.BusIndex);
            found.set("bus", BusListText(row.Entry.BusFreq));
            found.set("ppm", PpmText(row.ErrorPpm));
            rows.call<void>("push", found);
            for (std::string_view message : search.Choices[row.OscPosition].Messages())
                if (std::find(messages.begin(), messages.end(), message) == messages.end())
                    messages.push_back(message);
        }
        val result = val::object();
        result.set("rows", rows);
        val notes = val::array();
        for (std::string_view message : messages) notes.call<void>("push", std::string(message));
        result.set("messages", notes);
        return result;
    }

    std::unique_ptr<TCalculatorState> m_state;
    std::string m_oscText;  // empty while no choice is shown
    std::vector<std::string> m_busTexts;
};

namespace {

// { value, message, added }: the add-oscillator dialog's checks of an edit text
// against the values held now.
val CheckNewOscillator(const std::string& editText, const val& heldValues) {
    const TNewOscVerdict verdict = CheckNewOscillatorText(editText, FloatsOf(heldValues), PageSeparator);
    val result = val::object();
    result.set("added", verdict.Added);
    result.set("value", verdict.Value);
    result.set("message", verdict.Message);
    result.set("error", verdict.Error);
    return result;
}

// myosc.cfg goes through the desktop program's own reader and writer, on the
// module's in-memory file system.
constexpr const char* ScratchFile = "/myosc.cfg";

val ReadUserOscFile(const std::string& bytes) {
    {
        std::ofstream file(ScratchFile, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    TUserOscStore store;
    LoadUserOscillators(store, ScratchFile);
    std::remove(ScratchFile);
    val values = val::array();
    for (int slot = 0; slot < store.LoadedCount; ++slot)
        values.call<void>("push", store.UserOscTable[static_cast<std::size_t>(slot)]);
    return values;
}

val WriteUserOscFile(const val& values) {
    std::remove(ScratchFile);
    for (float value : FloatsOf(values)) {
        const TAppendResult appended = AppendUserOscillator(value, ScratchFile);
        if (!appended.Ok) return ErrorObject(appended.Reason);
    }
    std::ifstream file(ScratchFile, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::remove(ScratchFile);
    val result = val::object();
    result.set("bytes", val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())))
                            .call<val>("slice"));
    return result;
}

val Texts() {
    val texts = val::object();
    texts.set("about", std::string(AboutText));
    texts.set("title", std::string(ApplicationTitle));
    return texts;
}

}  // namespace

EMSCRIPTEN_BINDINGS(karvon_core) {
    SetDecimalSeparator(PageSeparator);
    emscripten::class_<TPageCalculator>("Calculator")
        .constructor<>()
        .function("selectFamily", &TPageCalculator::selectFamily)
        .function("oscillators", &TPageCalculator::oscillators)
        .function("choose", &TPageCalculator::choose)
        .function("settings", &TPageCalculator::settings)
        .function("find", &TPageCalculator::find);
    emscripten::function("checkNewOscillator", &CheckNewOscillator);
    emscripten::function("readUserOscFile", &ReadUserOscFile);
    emscripten::function("writeUserOscFile", &WriteUserOscFile);
    emscripten::function("texts", &Texts);
}

}  // namespace karvon::web
