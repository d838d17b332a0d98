#pragma once
// The program's own pictures, animations, sounds, pieces, flags and the boards of styles 0 and 7,
// compiled into the `korvel_assets` library. Call `InitKorvelAssets()` once before the first window is
// made; the names under which they appear are listed in presentation/AssetNames.h.

namespace korvel {

void InitKorvelAssets();

}  // namespace korvel
