// Colour quantisation through libimagequant, with the colour key kept out of its hands: the
// quantiser sees transparent and opaque pixels only, and its table is reordered afterwards
// so that entry 0 is the key.
#include "sheets_quantise.h"

#include "commands.h"

#include <libimagequant.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace orvotool {

namespace {

constexpr int kVisibleColours = 255;
// Each component of a visible colour is at least this: one step above black in 5 bits.
constexpr std::uint8_t kLeastVisible = 8;

struct AttrDeleter {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct ImageDeleter {
    void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct ResultDeleter {
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};

std::uint32_t Packed(const liq_color& c)
{
    return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

// Lifts a colour that would vanish as the key to the nearest one that shows.
std::uint32_t KeptOffKey(std::uint32_t rgb)
{
    if (!FallsOnColourKey(rgb))
        return rgb;
    const auto lift = [](std::uint32_t c) { return std::max<std::uint32_t>(c & 0xFF, kLeastVisible); };
    return lift(rgb >> 16) << 16 | lift(rgb >> 8) << 8 | lift(rgb);
}

int Distance(std::uint32_t a, const orvo_image::Rgba& b)
{
    const int dr = int(a >> 16 & 0xFF) - b.r, dg = int(a >> 8 & 0xFF) - b.g, db = int(a & 0xFF) - b.b;
    return dr * dr + dg * dg + db * db;
}

} // namespace

bool FallsOnColourKey(std::uint32_t rgb)
{
    // 5 bits a component is the coarsest display layout; below 8 every component drops to 0.
    return (rgb >> 16 & 0xFF) < kLeastVisible && (rgb >> 8 & 0xFF) < kLeastVisible && (rgb & 0xFF) < kLeastVisible;
}

bool TakenAsItIs(const orvo_image::IndexedImage& indexed, const orvo_image::RgbaImage& seen)
{
    if (indexed.width != seen.width || indexed.height != seen.height)
        return false;
    bool keyIsBlack = (indexed.palette[0] & 0xFFFFFF) == 0;
    for (std::size_t i = 0; i < seen.pixels.size(); ++i)
        if (seen.pixels[i].a < kOpaqueAlpha && (indexed.indices[i] != 0 || !keyIsBlack))
            return false;
    return true;
}

orvo_image::IndexedImage QuantiseSheet(const orvo_image::RgbaImage& picture)
{
    // Half-transparent pixels are decided here, so the quantiser never blends with them.
    std::vector<orvo_image::Rgba> pixels = picture.pixels;
    bool anyTransparent = false;
    for (orvo_image::Rgba& p : pixels) {
        if (p.a < kOpaqueAlpha) {
            p = {0, 0, 0, 0};
            anyTransparent = true;
        } else {
            p.a = 255;
        }
    }
    // A picture without transparency keeps the bitmaps' own rule: black is the key.
    if (!anyTransparent)
        for (orvo_image::Rgba& p : pixels)
            if (p.r == 0 && p.g == 0 && p.b == 0)
                p.a = 0, anyTransparent = true;

    std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
    if (!attr)
        throw ToolError("the colour quantiser could not start");
    // Fully transparent pixels take one entry of their own.
    liq_set_max_colors(attr.get(), kVisibleColours + (anyTransparent ? 1 : 0));
    liq_set_quality(attr.get(), 0, 100);
    std::unique_ptr<liq_image, ImageDeleter> image(
        liq_image_create_rgba(attr.get(), pixels.data(), picture.width, picture.height, 0));
    if (!image)
        throw ToolError("the colour quantiser refused a " + std::to_string(picture.width) + " x " +
                        std::to_string(picture.height) + " picture");
    liq_result* raw = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw)
        throw ToolError("the colour quantiser failed");
    std::unique_ptr<liq_result, ResultDeleter> result(raw);
    std::vector<std::uint8_t> remapped(pixels.size());
    if (liq_write_remapped_image(result.get(), image.get(), remapped.data(), remapped.size()) != LIQ_OK)
        throw ToolError("the colour quantiser failed to remap the picture");
    const liq_palette* table = liq_get_palette(result.get());

    // Opaque entries move up behind the key, in the quantiser's order.
    orvo_image::IndexedImage out(picture.width, picture.height);
    out.palette.fill(0);
    std::array<int, 256> moved;
    moved.fill(-1);
    int colours = 1;
    for (unsigned i = 0; i < table->count && i < 256; ++i) {
        if (table->entries[i].a < kOpaqueAlpha)
            continue;
        moved[i] = colours;
        out.palette[std::size_t(colours++)] = KeptOffKey(Packed(table->entries[i]));
    }
    out.colours = colours;

    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i].a == 0) {
            out.indices[i] = 0;
            continue;
        }
        int index = moved[remapped[i]];
        // An opaque pixel the quantiser put on its transparent entry takes the nearest colour.
        if (index < 0) {
            int best = std::numeric_limits<int>::max();
            for (int c = 1; c < colours; ++c)
                if (int d = Distance(out.palette[std::size_t(c)], pixels[i]); d < best)
                    best = d, index = c;
        }
        if (index < 0)
            throw ToolError("the colour quantiser gave no colour for visible pixels");
        out.indices[i] = std::uint8_t(index);
    }
    return out;
}

} // namespace orvotool
