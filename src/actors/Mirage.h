// TMirage: the actor base — a world position, how the actor is drawn and how long it lives.
#pragma once

#include <cstdint>

// What an actor is drawn as.
inline constexpr std::uint8_t kMirageArchiveImage = 0;
inline constexpr std::uint8_t kMirageEffect = 1;

// Actors live in the world's actor slots and are owned by it: the world calls Update once a
// frame and frees the actor when it answers false, and the scene calls Draw after the row
// the actor's foot line falls into. An actor owns no resources.
class TMirage {
  public:
    // `slot` is the actor slot the new actor will occupy; it is accepted and not kept.
    TMirage(std::int32_t slot, std::int32_t x, std::int32_t y, std::uint8_t kind, std::int32_t image,
            std::int32_t life);
    TMirage(const TMirage&) = delete;
    TMirage& operator=(const TMirage&) = delete;

    // The five operations keep this order; the destructor comes after them.
    virtual void SetPosition(std::int32_t x, std::int32_t y);
    // Draws at the world position plus (offsetX, offsetY), which turns it into screen pixels.
    // The flag is handed on by the scene and read by no actor.
    virtual void Draw(std::int32_t offsetX, std::int32_t offsetY, bool flag);
    // Counts Life down; false once Life had run out, which asks the world to free the actor.
    virtual bool Update(bool isPlayer);
    virtual void Advance() = 0;
    virtual bool MoveBy(float dx, float dy) = 0;
    virtual ~TMirage() = default;

    std::int32_t X = 0; // rounded ExactX, used for drawing
    std::int32_t Y = 0; // rounded ExactY: the foot line, the bottom of the actor's image
    float ExactX = 0.0f;
    float ExactY = 0.0f;
    // kMirageArchiveImage, kMirageEffect; any other value is not drawn.
    std::uint8_t Kind = 0;
    // Archive image number (object slot Image + 1), effect number, or a person's image set.
    std::int32_t Image = 0;
    std::int32_t Life = 0;
};
