// Drawing pre-transformed triangles into a render target with one draw's pipeline.
#pragma once

#include "platform/d3d/d3d.h"
#include "platform/d3d/pipeline.h"
#include "platform/d3d/span_blend.h"
#include "platform/d3d/texel_image.h"
#include "platform/d3d/unscaled_span.h"
#include "platform/types.h"

#include <vector>

namespace platform::d3d {

class Rasteriser {
  public:
    // Prepares one draw call: `clip` lies inside `target`; `texture` is null when
    // untextured. False when the pipeline cannot be drawn into this target.
    bool Begin(const PixelView& target, const RECT& clip, const Pipeline& pipeline, const TexelImage* texture);
    // Draws one triangle; answers the number of pixels written.
    long DrawTriangle(const D3DTLVERTEX& a, const D3DTLVERTEX& b, const D3DTLVERTEX& c);
    // Draws a four-vertex strip that is an upright rectangle on whole pixels showing its
    // texels one for one, evenly shaded, without the two triangles' set-up; the pixels are
    // the ones the triangles would give. False, with nothing drawn, for any other strip.
    bool DrawAlignedQuad(const D3DTLVERTEX* strip, long& written);

  private:
    PixelView target_;
    RECT clip_{};
    const Pipeline* pipeline_ = nullptr;
    const TexelImage* texture_ = nullptr;
    TargetFormat format_;
    BlendSpanFn blend_ = nullptr;
    UnscaledSpanFn unscaled_ = nullptr; // null when this draw never copies texels one for one
    std::vector<std::uint8_t> saved_;   // target pixels under a chunk, for the alpha test
};

} // namespace platform::d3d
