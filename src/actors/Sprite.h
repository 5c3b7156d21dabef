// TSprite: an effect sprite — an actor that flies by its velocity and acceleration until its life runs out.
#pragma once

#include "actors/Mirage.h"

#include <cstdint>

// Sprites never meet the map, each other or the character; they are drawn as the base draws
// them (an archive image or an effect texture).
class TSprite : public TMirage {
  public:
    TSprite(std::int32_t slot, std::int32_t x, std::int32_t y, float velocityX, float velocityY, float accelX,
            float accelY, std::uint8_t kind, std::int32_t image, std::int32_t life);

    // Advances, then counts the life down as the base does.
    bool Update(bool isPlayer) override;
    // The acceleration goes into the velocity before the velocity moves the sprite, so the
    // very first update already feels both.
    void Advance() override;
    // Moves unconditionally; always true.
    bool MoveBy(float dx, float dy) override;

    float VelocityX = 0.0f; // pixels per update
    float VelocityY = 0.0f;
    float AccelX = 0.0f; // added to the velocity each update
    float AccelY = 0.0f;
};
