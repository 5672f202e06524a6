// What the page's worker asks of the core, as plain JavaScript values. Numbers
// cross as texts written by the core itself, so that the page shows exactly the
// window's texts; an error comes back as { error } instead of a thrown pointer.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/crystal_list.h"
#include "catalogue/new_oscillator.h"
#include "catalogue/standard_crystals.h"
#include "catalogue/user_osc_store.h"
#include "core/messages.h"
#include "core/bus_list_text.h"
#include "core/calculator_state.h"
#include "core/decimal_separator.h"
#include "core/number_text.h"
#include "core/oscillator_choice.h"
#include "core/partial_choice.h"
#include "core/register_fragment.h"
#include "core/register_settings.h"
#include "layout/form_layout.h"
#include "session/app_title.h"
#include "session/family_names.h"
#include "session/find_search.h"
#include "session/main_window_model.h"
#include "session/new_osc_dialog_model.h"
#include "session/nearest_bus_search.h"
#include "session/refusal.h"
#include "session/value_texts.h"
#include "session/window_texts.h"

namespace karvon::web {

namespace {

using emscripten::val;

// The page writes and reads numbers with ".", as its links and the command line do.
constexpr char PageSeparator = '.';

val TextArray(const std::vector<std::string>& texts) {
    val array = val::array();
    for (const std::string& text : texts) array.call<void>("push", text);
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

}  // namespace

// The main window's model, as the page shows it: every operation answers with
// the parts that changed, the messages in order and the error box's text.
class TPageWindow {
public:
    // userValues: the user's frequencies in MHz, oldest first, as loaded at the page's start.
    explicit TPageWindow(const val& userValues)
        : m_state(std::make_unique<TCalculatorState>()),
          m_model(std::make_unique<TMainWindowModel>(*m_state, UserStoreOf(userValues))) {}

    // Everything the window shows.
    val view() const {
        TWindowChange everything;
        everything.Parts = ~0u;
        return Answer(everything);
    }

    // { error } for a name that is no family, as the command line refuses it.
    val pickFamily(const std::string& name) {
        TMcuFamily family = mfKarvon;
        try {
            family = FamilyFromName(name);
        } catch (const TRefusal& refusal) {
            val refused = Answer({});
            refused.set("error", std::string(refusal.what()));
            return refused;
        }
        return Answer(m_model->PickFamily(family));
    }
    val switchIntegerOnly() { return Answer(m_model->SwitchIntegerOnly()); }
    val pickOscillator(int position) { return Answer(m_model->PickOscillator(position)); }
    val pickBus(int position) { return Answer(m_model->PickBus(position)); }
    // As the command line's settings --format c writes it.
    val copyResults() const { return Answer(m_model->CopyResults(true)); }
    val takeUserOscillators(const val& userValues) { return Answer(m_model->TakeUserOscillators(UserStoreOf(userValues))); }

    // The settings of a bus list position in full, with the entry's dividers
    // and bus frequency as numbers; the view stays as it is.
    val entry(int busIndex) const {
        if (busIndex < 0 || static_cast<std::size_t>(busIndex) >= m_model->BusItems().size())
            return ErrorObject("no bus entry " + std::to_string(busIndex) + " in the list shown");
        const TPllCandidate entry = m_state->BusTable[busIndex];
        val result = SettingsObject(RegisterSettingsOf(m_model->Family(), m_state->Fosc, entry));
        result.set("synr", entry.Synr);
        result.set("refdv", entry.Refdv);
        result.set("postdiv", entry.Postdiv);
        result.set("busFreq", entry.BusFreq);
        return result;
    }

private:
    // { unchanged, messages: [{ text, kind }], error?, clipboard? } and each part that changed.
    val Answer(const TWindowChange& change) const {
        const TMainWindowModel& model = *m_model;
        val answer = val::object();
        answer.set("unchanged", change.None());
        val messages = val::array();
        for (std::size_t k = 0; k < change.Messages.size(); ++k) {
            // A bus pick's FDIV warning is its last message.
            const bool warning = change.Has(wpFdivWarning) && model.FdivWarning() && k + 1 == change.Messages.size();
            val message = val::object();
            message.set("text", change.Messages[k]);
            message.set("kind", std::string(warning ? "warning" : "message"));
            messages.call<void>("push", message);
        }
        answer.set("messages", messages);
        if (!change.Error.empty()) answer.set("error", change.Error);
        if (change.Clipboard) answer.set("clipboard", *change.Clipboard);
        if (change.Has(wpFamily)) answer.set("family", std::string(FamilyKey(model.Family())));
        if (change.Has(wpIntegerOnly)) answer.set("integerOnly", model.IntegerOnly());
        if (change.Has(wpOscList)) answer.set("oscItems", TextArray(model.OscItems()));
        if (change.Has(wpOscChoice)) answer.set("chosenOsc", model.ChosenOsc());
        if (change.Has(wpBusList)) answer.set("busItems", TextArray(model.BusItems()));
        if (change.Has(wpBusChoice)) answer.set("chosenBus", model.ChosenBus());
        if (change.Has(wpResults)) {
            answer.set("results", TextArray({model.ResultTexts().begin(), model.ResultTexts().end()}));
            answer.set("resultsOnView", model.ResultsOnView());
        }
        if (change.Has(wpFdivWarning)) answer.set("fdivWarning", model.FdivWarning());
        return answer;
    }

    std::unique_ptr<TCalculatorState> m_state;
    std::unique_ptr<TMainWindowModel> m_model;
};

// The finds of the page's find worker, one after another. A find takes its
// oscillator list a part at a time, so that the page can show how far it is.
// One sweep goes on from part to part, as the command line's goes on from
// oscillator to oscillator: the rows kept so far bound which entries of the
// next oscillator are worked out, and the rows are the command line's. The
// tables are made once, for the first find: making them takes longer than a find.
class TPageFinder {
public:
    TPageFinder() : m_state(std::make_unique<TCalculatorState>()), m_partial(*m_state) {}

    // A new find; count: the page's form asks for at least one row.
    void start(const std::string& family, const std::string& targetText, int count) {
        m_sweep.reset();
        m_items.clear();
        m_error.clear();
        // A family or target that the command line refuses is refused with its message.
        try {
            InstallProfile(*m_state, ProfileOf(FamilyFromName(family)));
            const Extended target = FindTarget("target", targetText, m_state->ActiveProfile);
            m_sweep = std::make_unique<TNearBusSweep>(m_state->ActiveProfile.Family, target,
                                                      static_cast<std::size_t>(std::max(count, 1)), m_steering);
        } catch (const TRefusal& refusal) {
            m_error = refusal.what();
        }
    }

    std::string error() const { return m_error; }

    // Searches these oscillator items after those of the parts before.
    void add(const val& oscItems) {
        if (!m_error.empty()) return;
        try {
            for (std::string& item : emscripten::vecFromJSArray<std::string>(oscItems)) {
                m_sweep->OfferItem(m_partial, item);
                m_items.push_back(std::move(item));
            }
        } catch (const std::exception& error) {
            m_error = error.what();
        }
    }

    // { rows, messages } of the parts added, each message once; or { error }.
    // The find is over.
    val result() {
        if (!m_error.empty()) return ErrorObject(m_error);
        const TMcuFamily family = m_state->ActiveProfile.Family;
        const TNearBusSearch found = m_sweep->Finish();
        val rows = val::array();
        for (const TNearBus& row : found.Rows) {
            val shown = SettingsObject(RegisterSettingsOf(family, found.Fosc[row.OscPosition], row.Entry));
            shown.set("osc", m_items[row.OscPosition]);
            shown.set("index", row.BusIndex);
            shown.set("bus", BusListText(row.Entry.BusFreq));
            shown.set("ppm", PpmText(row.ErrorPpm));
            rows.call<void>("push", shown);
        }
        val result = val::object();
        result.set("rows", rows);
        val notes = val::array();
        for (std::string_view message : FindNotes(found, family)) notes.call<void>("push", std::string(message));
        result.set("messages", notes);
        return result;
    }

private:
    std::unique_ptr<TCalculatorState> m_state;
    TPartialChoice m_partial;
    const TRowSteering m_steering;  // none: a row is the bus list's entry, as the window shows it
    std::unique_ptr<TNearBusSweep> m_sweep;
    std::string m_error;
    std::vector<std::string> m_items;
};

namespace {

// myosc.cfg, as the browser keeps its bytes, goes through the desktop program's
// own reader, checks and writer on the module's in-memory file system.
constexpr const char* ScratchFile = "/myosc.cfg";

// The window asks for a restart; a page is reloaded.
constexpr const char* PageNewOscAddedMessage =
    "New crystal freq. has been added to the end of list.\nReload the page, please!";

void PutScratchFile(const std::string& bytes) {
    std::ofstream file(ScratchFile, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

val TakeScratchFile() {
    std::ifstream file(ScratchFile, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    file.close();
    std::remove(ScratchFile);
    return val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())))
        .call<val>("slice");
}

TUserOscStore LoadScratchFile() {
    TUserOscStore store;
    LoadUserOscillators(store, ScratchFile);
    return store;
}

// The values a start would load from these bytes: the first 100 whole records.
val UserOscValues(const std::string& fileBytes) {
    PutScratchFile(fileBytes);
    const TUserOscStore store = LoadScratchFile();
    std::remove(ScratchFile);
    val values = val::array();
    for (int slot = 0; slot < store.LoadedCount; ++slot)
        values.call<void>("push", store.UserOscTable[static_cast<std::size_t>(slot)]);
    return values;
}

// As if the edit's text is written in the add-oscillator dialog and Enter
// pressed: { editText, error } for an unreadable text, else { editText, added,
// message, file } with the file's bytes afterwards. loadedValues are those the
// page loaded at its start.
val AddUserOscillator(const std::string& editText, const val& loadedValues, const std::string& fileBytes) {
    PutScratchFile(fileBytes);
    const TUserOscStore loaded = UserStoreOf(loadedValues);
    TNewOscDialogModel dialog(loaded, ScratchFile);
    dialog.Open();
    dialog.TypeText(editText);
    const TDialogChange change = dialog.PressEnter();
    val answer = val::object();
    answer.set("editText", dialog.EditText());
    const val file = TakeScratchFile();
    if (!change.Error.empty()) {
        answer.set("error", change.Error);
        return answer;
    }
    answer.set("added", change.Added);
    // The page's own word for the restart: a reload.
    answer.set("message", change.Added ? std::string(PageNewOscAddedMessage) : change.Messages.front());
    answer.set("file", file);
    return answer;
}

// Why bytes are not a myosc.cfg that a user meant to import; empty when they may be one.
std::string NotUserOscFile(const std::string& bytes, const TUserOscStore& loaded) {
    constexpr std::size_t RecordBytes = sizeof(float);
    if (bytes.empty()) return "it is empty";
    if (bytes.size() % RecordBytes != 0)
        return "its size, " + std::to_string(bytes.size()) + " bytes, is not a whole number of 4-byte records";
    const auto begin = loaded.UserOscTable.begin();
    if (std::none_of(begin, begin + loaded.LoadedCount, InNewOscRange))
        return "none of its records is a frequency from " + std::to_string(LowestNewOscMhz) + " to " +
               std::to_string(HighestNewOscMhz) + " MHz";
    return {};
}

// Offers each value of an imported myosc.cfg to the same checks, in file order,
// against what the file holds by then: { file, added, refused: [{ value, message }] },
// or { error } for a file that is not a myosc.cfg.
val ImportUserOscFile(const std::string& fileBytes, const std::string& importedBytes) {
    PutScratchFile(importedBytes);
    const TUserOscStore imported = LoadScratchFile();
    if (const std::string reason = NotUserOscFile(importedBytes, imported); !reason.empty()) {
        std::remove(ScratchFile);
        return ErrorObject(reason);
    }
    PutScratchFile(fileBytes);
    int added = 0;
    val refused = val::array();
    for (int slot = 0; slot < imported.LoadedCount; ++slot) {
        const float value = imported.UserOscTable[static_cast<std::size_t>(slot)];
        const TNewOscResult result = AddNewOscillator(value, LoadScratchFile(), TNewOscMatch::SameValue, ScratchFile);
        if (result.Outcome == TNewOscOutcome::Added) {
            ++added;
            continue;
        }
        val entry = val::object();
        entry.set("value", value);
        entry.set("message", result.Message);
        refused.call<void>("push", entry);
    }
    val answer = val::object();
    answer.set("added", added);
    answer.set("refused", refused);
    answer.set("file", TakeScratchFile());
    return answer;
}

// The items of a family's list that a find sweeps: the catalogue with the
// user's values (userValues, MHz) or whole MHz, each item text once; [] for a
// name that is no family, which the find itself refuses.
val FindItems(const std::string& familyName, bool catalogue, const val& userValues) {
    auto state = std::make_unique<TCalculatorState>();
    try {
        InstallProfile(*state, ProfileOf(FamilyFromName(familyName)));
    } catch (const TRefusal&) {
        return val::array();
    }
    return TextArray(FindOscillatorItems(*state, catalogue, UserStoreOf(userValues)));
}

// The oscillator list of a family, with the user's values (MHz) where it
// lists them, as the window would show it; [] for a name that is no family.
val Oscillators(const std::string& familyName, bool integerOnly, const val& userValues) {
    auto state = std::make_unique<TCalculatorState>();
    try {
        InstallProfile(*state, ProfileOf(FamilyFromName(familyName)));
    } catch (const TRefusal&) {
        return val::array();
    }
    state->IntegerOscOnly = integerOnly ? 1 : 0;
    return TextArray(FillCrystalList(*state, UserStoreOf(userValues), PageSeparator));
}

val Texts() {
    val texts = val::object();
    texts.set("about", std::string(AboutText));
    texts.set("title", std::string(ApplicationTitle));
    texts.set("userOscCapacity", static_cast<int>(UserOscCapacity));
    // What the page's link reader and add-oscillator edit need before any call:
    // the family names, the lists' decimals, the edit's length and key filter.
    val families = val::array();
    for (const TMcuFamily family : {mfKarvon, mfDorna}) families.call<void>("push", std::string(FamilyKey(family)));
    texts.set("families", families);
    texts.set("oscDecimals", OscillatorItemFormat.Written());
    texts.set("busDecimals", BusItemFormat.Written());
    texts.set("newOscMaxLength", layout::NewOscMaxLength);
    // Each printable key the edit takes, and the character it types.
    val keys = val::object();
    for (char32_t typed = U' '; typed <= U'~'; ++typed)
        if (const auto taken = NewOscKeyFilter(typed))
            keys.set(std::string(1, static_cast<char>(typed)), std::string(1, static_cast<char>(*taken)));
    texts.set("newOscKeys", keys);
    return texts;
}

}  // namespace

EMSCRIPTEN_BINDINGS(karvon_core) {
    SetDecimalSeparator(PageSeparator);
    emscripten::class_<TPageWindow>("Window")
        .constructor<const val&>()
        .function("view", &TPageWindow::view)
        .function("pickFamily", &TPageWindow::pickFamily)
        .function("switchIntegerOnly", &TPageWindow::switchIntegerOnly)
        .function("pickOscillator", &TPageWindow::pickOscillator)
        .function("pickBus", &TPageWindow::pickBus)
        .function("copyResults", &TPageWindow::copyResults)
        .function("takeUserOscillators", &TPageWindow::takeUserOscillators)
        .function("entry", &TPageWindow::entry);
    emscripten::class_<TPageFinder>("Finder")
        .constructor<>()
        .function("start", &TPageFinder::start)
        .function("error", &TPageFinder::error)
        .function("add", &TPageFinder::add)
        .function("result", &TPageFinder::result);
    emscripten::function("userOscValues", &UserOscValues);
    emscripten::function("addUserOscillator", &AddUserOscillator);
    emscripten::function("importUserOscFile", &ImportUserOscFile);
    emscripten::function("findItems", &FindItems);
    emscripten::function("oscillators", &Oscillators);
    emscripten::function("texts", &Texts);
}

}  // namespace karvon::web
