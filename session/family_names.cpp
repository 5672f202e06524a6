/*
 * Turns a family into the words shown or typed for it, and a typed word back into a family.
 * FamilyFromName compares against FamilyKey's own texts, so the accepted words and those in its
 * refusal message stay the same.
 */
#include "family_names.h"

#include "refusal.h"

namespace karvon {

// Only A to Z change, independent of the locale, and bytes outside ASCII pass through untouched.
std::string LowerCase(std::string_view text) {
    std::string lower;
    for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

std::string_view FamilyKey(TMcuFamily family) { return family == mfDorna ? "dorna" : "karvon"; }

std::string_view FamilyMembers(TMcuFamily family) { return family == mfDorna ? "Quessa" : "Lumara, Tolvi"; }

std::string FamilyCaption(TMcuFamily family) {
    return std::string(FamilyName(family)) + " (" + std::string(FamilyMembers(family)) + ")";
}

TMcuFamily FamilyFromName(std::string_view name) {
    const std::string lower = LowerCase(name);
    for (TMcuFamily family : {mfKarvon, mfDorna})
        if (lower == FamilyKey(family)) return family;
    throw TRefusal("unknown family '" + std::string(name) + "' (use " + std::string(FamilyKey(mfKarvon)) + " or " +
                   std::string(FamilyKey(mfDorna)) + ")");
}

}  // namespace karvon
