// PNG through libpng: true colour through its simplified interface, colour tables through
// the full one, which keeps a file's own indices and table.
#include "files/image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace orvo_image {

namespace {

std::string Named(const std::filesystem::path& path, const std::string& what)
{
    return path.string() + ": " + what;
}

// Write callback for libpng. The io pointer is the output vector that the indexed EncodePng hands
// to png_set_write_fn, so encoded pieces collect there in the order libpng emits them.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The vector holds each piece as soon as it is appended, so there is nothing to flush. A null
// pointer instead would select libpng's default flush, which takes the io pointer for a FILE.
void NoFlush(png_structp) {}

// libpng requires that an error handler never returns. The message is copied into the caller's
// string first, then the jump lands at that caller's setjmp, which frees the libpng structs and
// throws.
[[noreturn]] void Fail(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// Drops warnings, which libpng would otherwise print to stderr.
void Warn(png_structp, png_const_charp) {}

} // namespace

// Uses the simplified interface, which reports failure by its return value and
// description.message, so no setjmp is needed here.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image)
{
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = png_uint_32(image.width);
    description.height = png_uint_32(image.height);
    // An opaque picture goes without its alpha channel: a quarter less to store.
    const bool opaque = std::all_of(image.pixels.begin(), image.pixels.end(), [](const Rgba& p) { return p.a == 255; });
    // Filled only for an opaque picture. Otherwise the Rgba array itself is passed, as its r, g,
    // b, a bytes already lie in PNG_FORMAT_RGBA order.
    std::vector<std::uint8_t> rgb;
    if (opaque) {
        rgb.reserve(image.pixels.size() * 3);
        for (const Rgba& p : image.pixels)
            rgb.insert(rgb.end(), {p.r, p.g, p.b});
    }
    description.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    // The first call, with no buffer, only works out the size; the second fills a buffer of that
    // size. A row stride of 0 means the rows are tightly packed.
    png_alloc_size_t size = 0;
    const void* pixels = opaque ? static_cast<const void*>(rgb.data()) : image.pixels.data();
    if (!png_image_write_to_memory(&description, nullptr, &size, 0, pixels, 0, nullptr))
        throw ImageError(std::string("cannot encode a PNG: ") + description.message);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&description, out.data(), &size, 0, pixels, 0, nullptr))
        throw ImageError(std::string("cannot encode a PNG: ") + description.message);
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> EncodePng(const IndexedImage& image)
{
    // libpng keeps this string's address as its error pointer, so it must outlive the struct.
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, &Fail, &Warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw ImageError("cannot encode a PNG: out of memory");
    }
    std::vector<std::uint8_t> out;
    // Returns 0 when first reached. An error in a later libpng call comes back here with a
    // non-zero value and `error` filled in.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw ImageError("cannot encode a PNG: " + error);
    }
    png_set_write_fn(png, &out, &AppendBytes, &NoFlush);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color table[256];
    // A colour table must have 1 to 256 entries: a count of 0 becomes 1, and 300 becomes 256.
    const int colours = std::clamp(image.colours, 1, 256);
    // Each cast keeps the low byte: 0x00FF8000 gives red 255, green 128, blue 0.
    for (int i = 0; i < colours; ++i)
        table[i] = {png_byte(image.palette[std::size_t(i)] >> 16), png_byte(image.palette[std::size_t(i)] >> 8),
                    png_byte(image.palette[std::size_t(i)])};
    png_set_PLTE(png, info, table, colours);
    if (image.transparent >= 0 && image.transparent < colours) {
        // tRNS lists alpha for the entries up to the transparent one; the rest stay opaque.
        png_byte alpha[256];
        // With entry 2 transparent, the list is 255, 255, 0 and three entries are written.
        std::fill(alpha, alpha + image.transparent, png_byte(255));
        alpha[image.transparent] = 0;
        png_set_tRNS(png, info, alpha, image.transparent + 1, nullptr);
    }
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.indices.data() + std::size_t(y) * std::size_t(image.width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void WritePng(const std::filesystem::path& path, const RgbaImage& image)
{
    // Encoding finishes before the file is touched, so a picture that cannot be encoded leaves an
    // existing file as it was.
    WriteFileAtomically(path, EncodePng(image));
}

void WritePng(const std::filesystem::path& path, const IndexedImage& image)
{
    WriteFileAtomically(path, EncodePng(image));
}

RgbaImage ReadPng(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&description, bytes.data(), bytes.size()))
        throw ImageError(Named(path, std::string("not a PNG picture (") + description.message + ")"));
    description.format = PNG_FORMAT_RGBA;
    // Sides the game could never use are refused before the pixels are allocated.
    if (description.width > 16384 || description.height > 16384) {
        // Beginning the read allocated libpng's state, which finishing it would release; leaving
        // between the two must free it by hand.
        png_image_free(&description);
        throw ImageError(Named(path, "the picture is larger than 16384 pixels a side"));
    }
    RgbaImage image(int(description.width), int(description.height));
    if (!png_image_finish_read(&description, nullptr, image.pixels.data(), 0, nullptr))
        throw ImageError(Named(path, std::string("a damaged PNG picture (") + description.message + ")"));
    return image;
}

bool ReadIndexedPng(const std::filesystem::path& path, IndexedImage& image)
{
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    // The length is tested first because the signature check reads 8 bytes. It consumes nothing,
    // so `source` still starts at 0.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        throw ImageError(Named(path, "not a PNG picture"));
    std::string error;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, &Fail, &Warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw ImageError(Named(path, "out of memory"));
    }
    struct Source {
        const std::vector<std::uint8_t>* bytes;
        std::size_t at;
    } source{&bytes, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw ImageError(Named(path, "a damaged PNG picture (" + error + ")"));
    }
    png_set_read_fn(png, &source, [](png_structp p, png_bytep data, png_size_t length) {
        auto* s = static_cast<Source*>(png_get_io_ptr(p));
        // `at` never passes the size, so the subtraction cannot wrap, as adding `length` to `at`
        // might.
        if (length > s->bytes->size() - s->at)
            png_error(p, "the file ends early");
        std::memcpy(data, s->bytes->data() + s->at, length);
        s->at += length;
    });
    // Reads up to the first pixel data, by which point the colour table and tRNS chunk have been
    // met.
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    // The caller's picture is still untouched when this answers false.
    if (colourType != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (width > 16384 || height > 16384) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw ImageError(Named(path, "the picture is larger than 16384 pixels a side"));
    }
    png_colorp table = nullptr;
    int colours = 0;
    png_get_PLTE(png, info, &table, &colours);
    // Replaces whatever the caller passed in. The fresh picture has `transparent` at -1, which the
    // tRNS loop below relies on, and black in the entries the file does not set.
    image = IndexedImage(int(width), int(height));
    image.colours = colours;
    for (int i = 0; i < colours && i < 256; ++i)
        image.palette[std::size_t(i)] =
            (std::uint32_t(table[i].red) << 16) | (std::uint32_t(table[i].green) << 8) | table[i].blue;
    png_bytep alpha = nullptr;
    int alphas = 0;
    // Stops at the first alpha of 0: 255, 128, 0, 0 gives entry 2. Partly transparent entries are
    // not recorded.
    if (png_get_tRNS(png, info, &alpha, &alphas, nullptr) & PNG_INFO_tRNS)
        for (int i = 0; i < alphas && i < colours && image.transparent < 0; ++i)
            if (alpha[i] == 0)
                image.transparent = i;
    // One index a byte, whatever the stored depth.
    png_set_packing(png);
    // Must follow png_set_packing, so that libpng's row layout becomes the `width` bytes a row
    // that the pointers below assume.
    png_read_update_info(png, info);
    // The rows point straight into `image.indices`. Having all of them at once lets png_read_image
    // make every pass of an interlaced file.
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.indices.data() + std::size_t(y) * width;
    png_read_image(png, rows.data());
    // Reads on through the closing chunk, so a file cut off after its pixels is also reported as
    // damaged.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace orvo_image
