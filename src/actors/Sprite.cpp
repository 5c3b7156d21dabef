// TSprite: motion of the effect sprites.
#include "actors/Sprite.h"

#include "actors/Rounding.h"

TSprite::TSprite(std::int32_t slot, std::int32_t x, std::int32_t y, float velocityX, float velocityY, float accelX,
                 float accelY, std::uint8_t kind, std::int32_t image, std::int32_t life)
    : TMirage(slot, x, y, kind, image, life), VelocityX(velocityX), VelocityY(velocityY), AccelX(accelX), AccelY(accelY)
{
}

bool TSprite::Update(bool isPlayer)
{
    // Motion comes before the life test, so the update that answers false has moved the sprite
    // too: Life 1 gives true, then false.
    Advance();
    return TMirage::Update(isPlayer);
}

void TSprite::Advance()
{
    VelocityX += AccelX;
    VelocityY += AccelY;
    ExactX += VelocityX;
    ExactY += VelocityY;
    // Rounded from the running float, so slow motion adds up: steps of 0.3 from 0 show 0, then 1.
    X = Nearest(ExactX);
    Y = Nearest(ExactY);
}

bool TSprite::MoveBy(float dx, float dy)
{
    ExactX += dx;
    ExactY += dy;
    X = Nearest(ExactX);
    Y = Nearest(ExactY);
    return true;
}
