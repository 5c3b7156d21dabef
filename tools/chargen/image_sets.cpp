// Renders every pose of every character of the cast into its archive entry.
#include "image_sets.h"

#include "archive_writer.h"
#include "body_model.h"
#include "pose.h"
#include "rasteriser.h"
#include "shadow.h"

namespace chargen {

// Renders the cast into the slots of the archive and encodes them. BuildArchive takes its slots
// from BuildArchiveEntries, which places the shadow and then moves in the frames BuildImageSet
// renders for each outfit. A frame's position in its set is its pose index, so the order of
// PoseForIndex decides which entry a pose lands in.
std::vector<Frame> BuildImageSet(const Outfit& outfit)
{
    std::vector<Frame> frames;
    frames.reserve(kPosesPerSet);
    for (int index = 0; index < kPosesPerSet; ++index)
        frames.push_back(RenderFigure(BuildFigure(outfit, PoseForIndex(index)), outfit));
    return frames;
}

std::vector<std::optional<Frame>> BuildArchiveEntries()
{
    std::vector<std::optional<Frame>> entries(kArchiveEntries);
    entries[kShadowEntry - 1] = BuildShadow();
    const auto& cast = Cast();
    for (int set = 0; set < kImageSetCount; ++set) {
        std::vector<Frame> frames = BuildImageSet(cast[set]);
        for (int index = 0; index < kPosesPerSet; ++index) {
            const int entry = EntryOf(set, index);
            // The last frame, set 8 and index 19, is entry 8 × 20 + 2 + 19 = 181 and goes to
            // element 180.
            if (entry <= kArchiveEntries)
                entries[entry - 1] = std::move(frames[index]);
        }
    }
    return entries;
}

std::vector<std::uint8_t> BuildArchive()
{
    return EncodeArchive(BuildArchiveEntries());
}

} // namespace chargen
