// TPerson: the walking character — input, movement vetted by the map, walk animation, throws and drawing.
#pragma once

#include "actors/Facing.h"
#include "actors/Mirage.h"
#include "platform/types.h"

#include <cstdint>

class TTileData;

// Drawn from an image set of the archive (20 images: four standing poses, then four walk
// frames for each of the groups left, down, right and up), over the shadow image of slot 0,
// with the ice ball circling it. Only the character in PlayerSlot reads the input.
class TPerson : public TMirage {
  public:
    TPerson(std::int32_t slot, std::int32_t imageSet, std::int32_t x, std::int32_t y);

    // Shadow, ice ball and the image of the current pose or walk frame; the ball passes
    // behind the character on the upper half of its circle.
    void Draw(std::int32_t offsetX, std::int32_t offsetY, bool flag) override;
    // The player's input for one frame; never asks to be freed.
    bool Update(bool isPlayer) override;
    void Advance() override {}
    // Moves by (dx, dy) if the map lets the footprint stand there. The walk animation and
    // the facing follow the attempt whether or not it was allowed.
    bool MoveBy(float dx, float dy) override;
    // Whether the map lets the character stand with its exact position at (x, y): each
    // corner of the shadow's footprint must be enterable from the footprint's middle.
    bool CanStandAt(float x, float y) const;

    // First image of the walk group of Facing; 0 while standing.
    std::int32_t PoseBase() const { return WalkGroupOf(Facing); }
    // Facing from the signs of p, and the standing pose with it unless p is (0, 0).
    void SetFacing(POINT p);
    // The image index within the set that Draw shows.
    std::int32_t ShownIndex() const;

    std::uint8_t Facing = FacingStanding;
    std::int32_t Pose = kPoseLeft;
    std::int32_t Frame = 0;      // walk frame 0..3
    std::int32_t FrameTicks = 0; // moves counted toward the next walk frame
    bool Walking = false;        // walking toward Target
    POINT Target{0, 0};          // world point to walk to

  private:
    // Right button: an ice ball toward the cursor.
    void Throw();
    // Left-button walking toward Target, with fallbacks onto one axis.
    void WalkStep();
    // Arrow keys, one step a frame.
    void KeyboardStep();
    // Index `index` of this character's image set; null when the archive has none.
    const TTileData* SetImage(std::int32_t index) const;
};
