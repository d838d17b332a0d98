#include "texts/GuideTexts.h"

namespace korvel {

#define KORVEL_TEXT(name, en, ru, de, fr) const TLangText name{en, ru, de, fr};
#include "texts/GuideTexts.inc"
#undef KORVEL_TEXT

#define KORVEL_TEXT(name, en, ru, de, fr) &name,
const std::array<const TLangText*, kGuideTextCount> kGuideTextTable{
#include "texts/GuideTexts.inc"
};
#undef KORVEL_TEXT

}  // namespace korvel
