#pragma once
// The texts that explain the program to a new player (hints and guiding lines), in the four languages of
// the main table. Kept apart from that table, whose order follows the program's text list.

#include <array>

#include "texts/Texts.h"

namespace korvel {

#define KORVEL_TEXT(name, en, ru, de, fr) extern const TLangText name;
#include "texts/GuideTexts.inc"
#undef KORVEL_TEXT

#define KORVEL_TEXT(name, en, ru, de, fr) +1
inline constexpr std::size_t kGuideTextCount = 0
#include "texts/GuideTexts.inc"
    ;
#undef KORVEL_TEXT

extern const std::array<const TLangText*, kGuideTextCount> kGuideTextTable;

}  // namespace korvel
