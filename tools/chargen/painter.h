// Which material a point on the figure's surface shows: clothes, face, hair and shoes.
#pragma once

#include "body_model.h"

namespace chargen {

Material PaintOf(const Figure& figure, const Outfit& outfit, const Primitive& solid, const Hit& hit);

} // namespace chargen
