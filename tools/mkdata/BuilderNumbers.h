#pragma once
// Checks that every number the game's rules name exists in the sample with a fitting kind, and that
// the animation and ailment rows agree with the art's layout table (Builder_numbers.cpp). They read
// the registry's loaded tables; each raises BuildError naming the file, row and column at fault.
#include <string>
#include <vector>

namespace orv::mkdata {

// Numbers the rules of the fusion office and the battle name that the registry has no constant for.
inline constexpr int NO_ITEM_EXP_FULL = 247;  // keeps all experience through a fusion
inline constexpr int NO_ITEM_EXP_HALF = 248;  // keeps half; five keep all
inline constexpr int NO_ITEM_REVIVE = 255;    // spent to rise again after a defeat
inline constexpr int NO_MGC_COVER = 48;       // takes the blows aimed at allies
inline constexpr int NO_MGC_REVIVE = 154;     // the revival after a defeat
inline constexpr int NO_GROUP_FRIEND = 255;   // the battle against a friend's party
inline constexpr int KIND_FILLER = 6;         // filler items are this kind, stored inactive (16)
inline constexpr int NO_MGC_NOHP = 99;        // deals no HP damage to a wearer of NO_ITEM_NOHP
inline constexpr int NO_ITEM_NOHP = 244;      // armour worn in the first armour slot

// inactive marks the items stored as kind + 10; ailmentIcons is the ICON column of the ailment rows.
void validateNumbers(const std::vector<bool>& inactive, const std::vector<std::string>& ailmentIcons);
// The lineage names of a language's string table ("NM_KEITOU"): every lineage a job or the fusion
// table uses has one.
void validateLineageNames(const std::string& lang, const std::string& names);
// After the texts of a language are filled: the named magic has an explanation (else it is unusable).
void validateNumberTexts(const std::string& lang);

}  // namespace orv::mkdata
