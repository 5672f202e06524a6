// Texts every front-end shows alike: the error box's full stop, the ppm and MHz texts.
#include <gtest/gtest.h>

#include <string>

#include "session/value_texts.h"

namespace karvon {
namespace {

// Pins the exact texts given for error messages and for MHz and ppm numbers.
struct TTextCase {
    std::string Message;
    std::string Shown;
};

// '/' (0x2F) sorts just after '.' (0x2E) and gets the stop; '!' and ')' sort before it and do not.
// The accented case ends in byte 0xA9, negative as a signed char, so the comparison must be
// unsigned.
TEST(ErrorBoxTextTest, AddsAFullStopAfterACharacterSortingAfterIt) {
    for (const TTextCase& c : {TTextCase{"'x' is not a valid floating point value", "'x' is not a valid floating point value."},
                               TTextCase{"value 1", "value 1."}, TTextCase{"path a/", "path a/."},
                               TTextCase{"done.", "done."}, TTextCase{"stop!", "stop!"}, TTextCase{"(x)", "(x)"},
                               TTextCase{"", ""}, TTextCase{"caf\xc3\xa9", "caf\xc3\xa9."}})
        EXPECT_EQ(ErrorBoxText(c.Message), c.Shown) << c.Message;
}

TEST(ValueTextsTest, MegahertzAndPpmTexts) {
    EXPECT_EQ(MegahertzText(0.5f), "0.5");
    EXPECT_EQ(MegahertzText(16.0f), "16");
    EXPECT_EQ(MegahertzText(14.31818f), "14.31818");
    EXPECT_EQ(PpmText(Widen(-5.6016)), "-5.602");
    EXPECT_EQ(PpmText(Widen(0.0)), "0.000");
}

}  // namespace
}  // namespace karvon
