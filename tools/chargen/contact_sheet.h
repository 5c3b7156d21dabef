// A contact sheet of the archive's frames on grass, for a person to look at.
#pragma once

#include "frame.h"
#include "picture.h"

#include <optional>
#include <vector>

namespace chargen {

inline constexpr int kPreviewScale = 2;

// Row per image set, the player's first; each frame is drawn over the shadow the way the
// game anchors them. The last row shows the shadow on its own. Pixels are shown as the
// archive stores them (5-6-5).
Picture BuildContactSheet(const std::vector<std::optional<Frame>>& entries);

} // namespace chargen
