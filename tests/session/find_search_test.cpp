// What find decides for every caller: the items it sweeps, the targets it
// takes and the notes it shows, each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "session/find_search.h"
#include "session/refusal.h"

namespace karvon {
namespace {

struct TTargetCase {
    TMcuFamily Family;
    std::string Text;
    std::string Refusal;  // empty: taken
};

TEST(FindTargetTest, TakesANumberWithinTheFamilysBusRange) {
    for (const TTargetCase& c :
         {TTargetCase{mfKarvon, "0.5", ""}, TTargetCase{mfKarvon, "50", ""}, TTargetCase{mfDorna, "32", ""},
          TTargetCase{mfKarvon, "0.49", "target: 0.49 MHz is outside the Karvon bus range, 0.5 to 50 MHz"},
          TTargetCase{mfKarvon, "60", "target: 60 MHz is outside the Karvon bus range, 0.5 to 50 MHz"},
          TTargetCase{mfDorna, "33", "target: 33 MHz is outside the Dorna bus range, 0.5 to 32 MHz"},
          TTargetCase{mfKarvon, "abc", "target: 'abc' is not a number"}}) {
        SCOPED_TRACE(c.Text);
        try {
            FindTarget("target", c.Text, ProfileOf(c.Family));
            EXPECT_EQ(c.Refusal, "");
        } catch (const TRefusal& refusal) {
            EXPECT_EQ(refusal.what(), c.Refusal);
        }
    }
}

// The catalogue lists one frequency twice; its rows would only repeat.
TEST(FindOscillatorItemsTest, SweepsEachItemTextOnce) {
    auto state = std::make_unique<TCalculatorState>();
    TUserOscStore user;
    user.UserOscTable[0] = 16.0f;  // also a standard frequency
    user.LoadedCount = 1;
    const std::vector<std::string> items = FindOscillatorItems(*state, true, user);
    EXPECT_EQ(items.size(), 361u);  // the 363-item list less its two repeats
    for (const std::string& item : items) EXPECT_EQ(std::count(items.begin(), items.end(), item), 1) << item;
    EXPECT_EQ(FindOscillatorItems(*state, false, user).size(), 49u);
    EXPECT_EQ(state->IntegerOscOnly, 1);
}

TEST(FindNotesTest, EachNoteOnceForTheRowsFoundWithTheRangeNote) {
    auto state = std::make_unique<TCalculatorState>();
    InstallProfile(*state, DornaProfile);
    const std::vector<std::string> items{"1.0000", "4.0000", "20.0000", "1.0000"};
    const TNearBusSearch search = FindNearestBuses(*state, items, Widen(24.0), 8);
    const std::vector<std::string_view> notes = FindNotes(search, mfDorna);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(notes[0].starts_with("1MHz valid for Dorna Internal Reference"));
    EXPECT_EQ(notes[1], FamilyRangeNote(mfDorna, 20.0f));
    EXPECT_TRUE(FamilyRangeNote(mfDorna, 8.0f).empty());
    EXPECT_TRUE(FamilyRangeNote(mfKarvon, 20.0f).empty());
}

}  // namespace
}  // namespace karvon
