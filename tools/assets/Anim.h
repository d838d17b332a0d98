#pragma once
// Building animations frame by frame, and the "lift" curve that says how far a button has risen on each
// frame: 0 at rest, 1 raised, interpolated between key frames and wrapping past the last frame, so that
// the rest and raised frames the menu screen stops on look at rest and raised.

#include <QPainter>

#include <functional>
#include <utility>
#include <vector>

#include "Catalog.h"

namespace assets {

using FramePainter = std::function<void(QPainter& p, int frame)>;

Animation MakeAnimation(int width, int height, int frames, int delayMs, const FramePainter& paint);

// Key frames (frame, lift) in increasing frame order; between two keys the lift moves smoothly, and from
// the last key it moves to the first one across the end of the strip.
double Lift(int frame, int frames, const std::vector<std::pair<int, double>>& keys);

}  // namespace assets
