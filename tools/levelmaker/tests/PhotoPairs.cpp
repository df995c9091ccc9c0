/*
 * Makes pairs of pictures for the level maker's tests: an original cut from a photograph and a
 * changed copy with known edits drawn in. The catalogue describes each pair as data, with edits in
 * fractions of the picture's size. Writing a pair cuts and scales the photo, draws the edits in
 * list order, crops, shifts or narrows the copy as the saving asks, and encodes both to files. The
 * ground truth is worked out separately from the same edit list, so the boxes it reports and the
 * areas the drawing code touches must be kept in step.
 */
#include "PhotoPairs.hpp"

#include "ExifOrientation.hpp"
#include "JpegWriter.hpp"
#include "PictureFile.hpp"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <jpeglib.h>
#include <libheif/heif.h>
#include <memory>
#include <stdexcept>
#include <webp/encode.h>

namespace levelmaker {
namespace {

namespace fs = std::filesystem;
using K = PhotoEditKind;

// Joined directly to a bare file name, so the closing slash has to stay.
const std::string kPhotos = "/usr/share/backgrounds/mate/nature/";

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The surface borrows the image's pixels instead of copying them, so drawing on it changes the
// image. The image must outlive the surface and its pixel vector must not be resized meanwhile.
// The stride is width * 4 because rows are packed without padding.
SurfacePtr surfaceOf(assetgen::Image& image) {
    return SurfacePtr(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4),
        &cairo_surface_destroy);
}

// An edit's box in pixels. It stays fractional, so cairo can draw soft edges between pixels.
struct PixelBox {
    double x, y, w, h;
};

// Scales an edit's fractions to this image: x 0.3 and w 0.1 in a picture 1200 px wide give a box
// from 360, 120 wide.
PixelBox pixels(const PhotoEdit& e, const assetgen::Image& image) {
    return {e.x * image.width, e.y * image.height, e.w * image.width, e.h * image.height};
}

// Adds the ellipse that fills the box to the current path; the caller then fills or clips it. The
// unit circle is stretched by the scale, and the restore undoes only the transform, since cairo
// does not keep the path in the saved state. The box needs a width and height above zero, or the
// scale cannot be inverted.
void ellipse(cairo_t* cr, const PixelBox& b) {
    cairo_save(cr);
    cairo_translate(cr, b.x + b.w / 2, b.y + b.h / 2);
    cairo_scale(cr, b.w / 2, b.h / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// One colour byte of a 0xAARRGGBB pixel: shift 16 is red, 8 green, 0 blue.
int channel(std::uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 0xFF);
}

// Rounds and clamps each channel to 0..255 before packing, so that no value spills into its
// neighbour. Alpha is always 255, which also makes cairo's premultiplied format the same as plain
// colour.
std::uint32_t rgb(double r, double g, double b) {
    auto c = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

// Turns the hue by 120 degrees about the grey axis (a rotation in RGB that keeps the mean).
std::uint32_t turnHue(std::uint32_t p) {
    // The channels only change places: (200, 100, 50) becomes (50, 200, 100). A grey pixel has
    // three equal channels and stays as it was, so this edit shows only where the photo has
    // colour.
    const double r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
    return rgb(b, r, g);
}

// Applies `op` to the pixels inside the box's ellipse.
template <typename Op> void eachInEllipse(assetgen::Image& image, const PixelBox& b, Op op) {
    // A pixel counts by its centre, hence the 0.5 below. For a box from x 10, 4 wide, the centre
    // is 12: pixel 10 gives u = -0.75 and can be inside, pixel 14 gives 1.25 and is out.
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    // The + 1 takes in the pixel a fractional edge falls in, and the clamping to the image lets a
    // box reach past the picture's sides.
    for (int y = std::max(0, static_cast<int>(b.y));
         y < std::min(image.height, static_cast<int>(b.y + b.h) + 1); ++y) {
        for (int x = std::max(0, static_cast<int>(b.x));
             x < std::min(image.width, static_cast<int>(b.x + b.w) + 1); ++x) {
            const double u = (x + 0.5 - cx) / (b.w / 2), v = (y + 0.5 - cy) / (b.h / 2);
            if (u * u + v * v <= 1.0) {
                auto& p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
                p = op(p);
            }
        }
    }
}

// Draws one edit into the image in place. Edits that move picture content read from a copy taken
// beforehand, because source and target areas may overlap and would otherwise pick up pixels
// already drawn.
void apply(assetgen::Image& image, const PhotoEdit& e) {
    const PixelBox b = pixels(e, image);
    const assetgen::Image before = image;
    // A second copy, because a surface needs pixels it may write to, while `before` stays const
    // for the colour samples.
    assetgen::Image source = before;
    SurfacePtr src = surfaceOf(source);
    SurfacePtr dst = surfaceOf(image);
    // Declared after both surfaces and therefore destroyed before them. The pixel-wise cases below
    // release it early.
    ContextPtr owner(cairo_create(dst.get()), &cairo_destroy);
    cairo_t* cr = owner.get();
    switch (e.kind) {
    case K::Remove: {
        // The mean colour of a ring just outside the object.
        double r = 0, g = 0, bl = 0;
        int n = 0;
        // 64 points at 0.6 of the full width and height from the centre, which is 1.2 times the
        // ellipse's radius: a box 100 px wide has its edge at 50 and is sampled at 60. Points
        // beyond the picture are clamped to its rim, so an object at the edge still gets 64
        // samples.
        for (int i = 0; i < 64; ++i) {
            const double a = i * 2 * M_PI / 64;
            const int x =
                std::clamp(static_cast<int>(b.x + b.w / 2 + std::cos(a) * b.w * 0.6), 0, image.width - 1);
            const int y =
                std::clamp(static_cast<int>(b.y + b.h / 2 + std::sin(a) * b.h * 0.6), 0, image.height - 1);
            const auto p = before.at(x, y);
            r += channel(p, 16), g += channel(p, 8), bl += channel(p, 0);
            ++n;
        }
        // Cairo takes colours as 0..1, hence the division by 255 after the mean.
        cairo_set_source_rgb(cr, r / n / 255, g / n / 255, bl / n / 255);
        ellipse(cr, b);
        cairo_fill(cr);
        break;
    }
    // Covers the box with what lies dx, dy away from it. The source moves by the negative offset:
    // with dx 0.12 at 1200 px, the pixel at x 600 shows what was at 744.
    case K::Patch:
        ellipse(cr, b);
        cairo_clip(cr);
        cairo_set_source_surface(cr, src.get(), -e.dx * image.width, -e.dy * image.height);
        cairo_paint(cr);
        break;
    // The opposite of Patch: the box's content is copied to a place dx, dy away and the box itself
    // stays unchanged. With x 0.2 and dx 0.4 at 1200 px, what starts at 240 appears again at 720.
    // The ground truth has to move its box likewise.
    case K::Clone: {
        const PixelBox to{b.x + e.dx * image.width, b.y + e.dy * image.height, b.w, b.h};
        ellipse(cr, to);
        cairo_clip(cr);
        cairo_set_source_surface(cr, src.get(), e.dx * image.width, e.dy * image.height);
        cairo_paint(cr);
        break;
    }
    case K::Mirror:
        // The clip is set before the transform, so it stays on the box while the source is
        // flipped. A point x lands at 2 * b.x + b.w - x: for a box from 100, 40 wide, 100 and 140
        // change places.
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        cairo_clip(cr);
        cairo_translate(cr, 2 * b.x + b.w, 0);
        cairo_scale(cr, -1, 1);
        cairo_set_source_surface(cr, src.get(), 0, 0);
        cairo_paint(cr);
        break;
    case K::Enlarge: {
        // The box grown by a quarter of its size on every side, the area the content fills once
        // scaled by 1.5: 96 px wide becomes 144, 24 more on each side. The ground truth repeats
        // these factors.
        const PixelBox big{b.x - b.w * 0.25, b.y - b.h * 0.25, b.w * 1.5, b.h * 1.5};
        ellipse(cr, big);
        cairo_clip(cr);
        const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
        // Moving the centre to the origin, scaling and moving back keeps the object's middle in
        // place. Cairo applies the last call to the coordinates first, so the order matters.
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1.5, 1.5);
        cairo_translate(cr, -cx, -cy);
        cairo_set_source_surface(cr, src.get(), 0, 0);
        cairo_paint(cr);
        break;
    }
    case K::Stripe: {
        // The middle third of the box's width cut out; the right part closes up over it.
        const double cut = b.w / 3;
        // Pixels from the cut on show what was one cut further right. For a box 144 px wide the
        // cut is 48: offset 48 shows 96, so 48 to 95 vanish. The last 48 px are filled from beyond
        // the box, where the same content also stays, so nothing outside the box changes.
        cairo_rectangle(cr, b.x + cut, b.y, b.w - cut, b.h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, src.get(), -cut, 0);
        cairo_paint(cr);
        break;
    }
    case K::Recolour:
        // The context is released first because the pixels are now written directly, behind
        // cairo's back. Nothing may be drawn through the surface after this.
        owner.reset();
        eachInEllipse(image, b, turnHue);
        break;
    case K::Darken:
        owner.reset();
        eachInEllipse(image, b, [](std::uint32_t p) {
            return rgb(channel(p, 16) * 0.5, channel(p, 8) * 0.5, channel(p, 0) * 0.5);
        });
        break;
    }
    // Cairo may hold drawing back, so it is flushed before anyone reads the pixel vector. The
    // cases that released the context wrote the pixels themselves and skip this.
    if (owner) {
        cairo_surface_flush(dst.get());
    }
}

// Adds an Exif orientation tag to an encoded JPEG. The pixels are not turned here; the caller must
// already have stored them to suit the tag.
std::vector<unsigned char> withOrientation(std::vector<unsigned char> jpeg, int orientation) {
    // 1 means upright in Exif, which is also what a file without the tag means.
    if (orientation == 1) {
        return jpeg;
    }
    // APP1: "Exif\0\0", a little-endian TIFF header and one IFD with the orientation tag.
    const std::vector<unsigned char> exif = {'E', 'x',  'i',  'f', 0,
                                             0,   'I',  'I',  42,  0,
                                             8,   0,    0,    0,   1,
                                             0,   0x12, 0x01, 3,   0,
                                             1,   0,    0,    0,   static_cast<unsigned char>(orientation),
                                             0,   0,    0,    0,   0,
                                             0,   0};
    // A JPEG segment's length counts its own two bytes but not the marker: 32 bytes of Exif give
    // 34, stored high byte first although the TIFF part is little-endian.
    const std::size_t length = exif.size() + 2;
    std::vector<unsigned char> segment = {0xFF, 0xE1, static_cast<unsigned char>(length >> 8),
                                          static_cast<unsigned char>(length & 0xFF)};
    segment.insert(segment.end(), exif.begin(), exif.end());
    // Right after the two-byte start-of-image marker, ahead of the other segments. The input must
    // hold at least those two bytes.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// A path that cannot be opened also ends in the exception, since writing to an unopened stream
// sets its failure state.
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

// `base` must stay the first member: libjpeg hands back a pointer to it, and the error handler
// casts that to the whole struct to find the jump buffer.
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// An Adobe-style CMYK JPEG (inverted: 255 is no ink), as print workflows save them.
void writeCmyk(const std::string& path, const assetgen::Image& image, int quality) {
    // The row and the file are created before setjmp, so the exception thrown after a jump still
    // frees them. Objects with destructors must not be added between setjmp and the end of
    // encoding, because a jump would skip them.
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width) * 4);
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
    jpeg_compress_struct info{};
    JpegError err{};
    // Set before the compressor is created, since creating it can already report an error. The
    // standard handler would end the process, so error_exit is replaced with a jump back into this
    // function.
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_compress(&info);
        throw std::runtime_error("cannot encode " + path);
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    // Components and colour space have to be known before jpeg_set_defaults, which chooses the
    // file's colour space from them and, for CMYK, turns on the Adobe marker.
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto p = image.at(x, y);
            const int r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
            // The brightest channel becomes the black plate, and the 1 keeps a black pixel from
            // dividing by zero. (200, 100, 50) gives m = 200 and stores 255, 127, 63, 200; a
            // reader multiplies back, 127 * 200 / 255, and gets about 100.
            const int m = std::max({r, g, b, 1});
            unsigned char* q = &row[static_cast<std::size_t>(x) * 4];
            // Inverted inks: 255 - ink, where ink = 255 - c * 255 / m and black = 255 - m.
            q[0] = static_cast<unsigned char>(r * 255 / m);
            q[1] = static_cast<unsigned char>(g * 255 / m);
            q[2] = static_cast<unsigned char>(b * 255 / m);
            q[3] = static_cast<unsigned char>(m);
        }
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

// Repacks the pixels as tight R, G, B bytes without alpha, hence the stride of width * 3. The
// local `rgb` hides the function of that name here.
void writeWebp(const std::string& path, const assetgen::Image& image, int quality) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        rgb[i * 3] = static_cast<std::uint8_t>(channel(image.pixels[i], 16));
        rgb[i * 3 + 1] = static_cast<std::uint8_t>(channel(image.pixels[i], 8));
        rgb[i * 3 + 2] = static_cast<std::uint8_t>(channel(image.pixels[i], 0));
    }
    std::uint8_t* out = nullptr;
    const std::size_t size = WebPEncodeRGB(rgb.data(), image.width, image.height, image.width * 3,
                                           static_cast<float>(quality), &out);
    // The encoder reports failure as a size of zero. On success it has allocated `out` itself,
    // which is why WebPFree releases it.
    if (size == 0) {
        throw std::runtime_error("cannot encode " + path);
    }
    writeBytes(path, std::vector<unsigned char>(out, out + size));
    WebPFree(out);
}

void writeHeic(const std::string& path, const assetgen::Image& image, int quality) {
    std::unique_ptr<heif_context, decltype(&heif_context_free)> ctx(heif_context_alloc(), &heif_context_free);
    heif_encoder* encoder = nullptr;
    // libheif gets its encoders from the installed build or plugins, so HEVC may be absent. That
    // ends in an exception, not in a pair without its changed picture.
    if (heif_context_get_encoder_for_format(ctx.get(), heif_compression_HEVC, &encoder).code != 0) {
        throw std::runtime_error("no HEVC encoder for " + path);
    }
    std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> enc(encoder, &heif_encoder_release);
    heif_encoder_set_lossy_quality(enc.get(), quality);
    heif_image* raw = nullptr;
    heif_image_create(image.width, image.height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &raw);
    std::unique_ptr<heif_image, decltype(&heif_image_release)> img(raw, &heif_image_release);
    heif_image_add_plane(img.get(), heif_channel_interleaved, image.width, image.height, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(img.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto p = image.at(x, y);
            // Rows are found through the stride libheif reports, which may be larger than width *
            // 3 because of padding.
            std::uint8_t* q = plane + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3;
            q[0] = static_cast<std::uint8_t>(channel(p, 16));
            q[1] = static_cast<std::uint8_t>(channel(p, 8));
            q[2] = static_cast<std::uint8_t>(channel(p, 0));
        }
    }
    if (heif_context_encode_image(ctx.get(), img.get(), enc.get(), nullptr, nullptr).code != 0 ||
        heif_context_write_to_file(ctx.get(), path.c_str()).code != 0) {
        throw std::runtime_error("cannot encode " + path);
    }
}

// Copies a rectangle that may reach outside the image; there the nearest edge pixel is repeated.
// With left = -2, columns 0, 1 and 2 of the result all show column 0, which moves the content 2 px
// right. The source must not be empty.
assetgen::Image cut(const assetgen::Image& image, int left, int top, int width, int height) {
    assetgen::Image out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.pixels[static_cast<std::size_t>(y) * width + x] =
                image.at(std::clamp(left + x, 0, image.width - 1), std::clamp(top + y, 0, image.height - 1));
        }
    }
    return out;
}

} // namespace

// One photo stands for the whole set; the others are not looked for.
bool PhotoPairs::available() {
    return fs::exists(kPhotos + "Garden.jpg");
}

assetgen::Image PhotoPairs::original(const PhotoPair& pair) {
    // A source that starts with a slash is a full path, others are names in the photo folder. The
    // name must not be empty, since its first character is read.
    const assetgen::Image photo =
        PictureFile::load(pair.source.front() == '/' ? pair.source : kPhotos + pair.source);
    const int w = static_cast<int>(pair.cropW * photo.width);
    // The height follows from the pair's proportions: half of a photo 2000 px wide is 1000, which
    // for a 1200 by 900 pair gives 750. It is capped at the photo's height, but a cut starting
    // lower down can still pass the bottom, where the last row repeats.
    const int h = w * pair.height / pair.width;
    const assetgen::Image part =
        cut(photo, static_cast<int>(pair.cropX * photo.width), static_cast<int>(pair.cropY * photo.height), w,
            std::min(h, photo.height));
    return PictureFile::fit(part, pair.width, pair.height);
}

assetgen::Image PhotoPairs::changed(const PhotoPair& pair, const assetgen::Image& original) {
    assetgen::Image image = original;
    // Each edit works on the result of those before it, so the order counts where edits overlap or
    // copy from one another.
    for (const PhotoEdit& e : pair.edits) {
        apply(image, e);
    }
    return image;
}

// One box per edit, in the edits' order, because the tests match box i with edit i. The boxes are
// in the original's pixels and leave out the crop, shift or narrowing done when the copy is saved.
std::vector<Box> PhotoPairs::truth(const PhotoPair& pair) {
    std::vector<Box> out;
    for (const PhotoEdit& e : pair.edits) {
        double x = e.x, y = e.y, w = e.w, h = e.h;
        if (e.kind == K::Clone) {
            x += e.dx;
            y += e.dy;
        } else if (e.kind == K::Enlarge) {
            // The position moves before the size grows, because the offsets need the old size:
            // 0.08 wide at x 0.6 becomes 0.12 wide at 0.58.
            x -= w * 0.25, y -= h * 0.25, w *= 1.5, h *= 1.5;
        }
        out.push_back({static_cast<int>(x * pair.width), static_cast<int>(y * pair.height),
                       static_cast<int>((x + w) * pair.width), static_cast<int>((y + h) * pair.height)});
    }
    return out;
}

std::vector<Box> PhotoPairs::truthInPicture(const PhotoPair& pair) {
    // 590 by 550 is the picture size the tests load levels at. Scale and offsets carry a box from
    // the pair's own pixels into that picture, so it can be compared with the level's positions.
    const PictureFile::Fit fit = PictureFile::fitOf(pair.width, pair.height, 590, 550);
    std::vector<Box> out;
    for (const Box& b : truth(pair)) {
        auto x = [&](int v) { return static_cast<int>(std::lround(v * fit.scale + fit.offsetX)); };
        auto y = [&](int v) { return static_cast<int>(std::lround(v * fit.scale + fit.offsetY)); };
        out.push_back({x(b.left), y(b.top), x(b.right), y(b.bottom)});
    }
    return out;
}

void PhotoPairs::write(const PhotoPair& pair, const std::string& folder) {
    const PhotoSaving& s = pair.saving;
    const assetgen::Image a = original(pair);
    assetgen::Image b = changed(pair, a);
    if (s.crop > 0) {
        // The fraction comes off every side: 0.02 of 1200 by 900 takes 24 and 18 px per side and
        // leaves 1152 by 864.
        const int dx = static_cast<int>(s.crop * b.width);
        const int dy = static_cast<int>(s.crop * b.height);
        b = cut(b, dx, dy, b.width - 2 * dx, b.height - 2 * dy);
    }
    if (s.shiftX != 0) {
        // The negative left edge moves the content right by shiftX at unchanged size, repeating
        // the first column in the gap.
        b = cut(b, -s.shiftX, 0, b.width, b.height);
    }
    if (s.narrower > 0) {
        b = cut(b, 0, 0, b.width - s.narrower, b.height);
    }
    // A phone stores a portrait photo sideways and says how to turn it: store what, turned by the
    // orientation, shows the picture upright.
    auto stored = [](const assetgen::Image& image, int orientation) {
        // 6 and 8 are opposite quarter turns, so each undoes the other; the remaining orientations
        // undo themselves. A picture tagged 6 is stored turned by 8, and a reader's turn by 6 sets
        // it upright.
        const int inverse = orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
        return ExifOrientation::apply(image, inverse);
    };
    const fs::path dir(folder);
    writeBytes(
        (dir / (pair.name + ".jpg")).string(),
        withOrientation(assetgen::JpegWriter(s.originalQuality).encode(stored(a, s.originalOrientation)),
                        s.originalOrientation));
    const std::string changedPath = (dir / (pair.name + "-changed" + s.changedExtension)).string();
    // CMYK is checked before the extension, so it wins whatever the file is called. Only the plain
    // JPEG branch stores an orientation; the other three ignore changedOrientation.
    if (s.cmyk) {
        writeCmyk(changedPath, b, s.changedQuality);
    } else if (s.changedExtension == ".webp") {
        writeWebp(changedPath, b, s.changedQuality);
    } else if (s.changedExtension == ".heic") {
        writeHeic(changedPath, b, s.changedQuality);
    } else {
        writeBytes(
            changedPath,
            withOrientation(assetgen::JpegWriter(s.changedQuality).encode(stored(b, s.changedOrientation)),
                            s.changedOrientation));
    }
}

// The tests expect exactly 16 pairs, look up "garden" and "wood" by name and take entries 0 and 8
// by position, so adding, renaming or reordering entries affects them. Each entry gives name,
// photo, the crop's left, top and width as fractions, the size in pixels, the edits and the
// saving.
std::vector<PhotoPair> PhotoPairs::catalogue() {
    PhotoSaving plain;
    PhotoSaving q65;
    q65.changedQuality = 65;
    PhotoSaving narrower;
    narrower.narrower = 1;
    narrower.changedQuality = 70;
    PhotoSaving phone; // both taken on a phone held upright
    phone.originalOrientation = 6;
    phone.changedOrientation = 6;
    PhotoSaving phoneCopy; // an upright original, the changed copy saved by a phone
    phoneCopy.changedOrientation = 8;
    PhotoSaving webp;
    webp.changedExtension = ".webp";
    webp.changedQuality = 80;
    PhotoSaving heic;
    heic.changedExtension = ".heic";
    heic.changedQuality = 80;
    PhotoSaving cmyk;
    cmyk.cmyk = true;
    PhotoSaving shifted;
    shifted.shiftX = 2;
    PhotoSaving cropped;
    cropped.crop = 0.02;
    cropped.changedQuality = 68;
    // A false last flag marks an edit that hardly shows (on a flat or blurred part of the photo).
    return {
        {"aqua",
         "Aqua.jpg",
         0.1,
         0.1,
         0.6,
         1200,
         900,
         {{K::Darken, 0.2, 0.3, 0.1, 0.12},
          {K::Mirror, 0.55, 0.5, 0.12, 0.15, 0, 0, false},
          {K::Recolour, 0.7, 0.2, 0.1, 0.12}},
         plain},
        {"blinds",
         "Blinds.jpg",
         0.2,
         0.1,
         0.6,
         1200,
         900,
         {{K::Stripe, 0.3, 0.4, 0.12, 0.1},
          {K::Darken, 0.7, 0.6, 0.1, 0.12},
          {K::Patch, 0.5, 0.2, 0.08, 0.1, 0.12, 0}},
         q65},
        {"dune",
         "Dune.jpg",
         0.1,
         0.1,
         0.7,
         1200,
         900,
         {{K::Clone, 0.2, 0.3, 0.1, 0.1, 0.4, 0.3},
          {K::Darken, 0.45, 0.35, 0.08, 0.1},
          {K::Recolour, 0.75, 0.3, 0.1, 0.1}},
         narrower},
        {"freshflower",
         "FreshFlower.jpg",
         0.1,
         0.1,
         0.8,
         1200,
         900,
         {{K::Recolour, 0.4, 0.35, 0.15, 0.18},
          {K::Remove, 0.15, 0.7, 0.08, 0.1, 0, 0, false},
          {K::Enlarge, 0.75, 0.2, 0.08, 0.1, 0, 0, false}},
         plain},
        {"garden",
         "Garden.jpg",
         0.0,
         0.1,
         0.5,
         1200,
         900,
         {{K::Remove, 0.3, 0.3, 0.08, 0.1, 0, 0, false},
          {K::Recolour, 0.6, 0.6, 0.1, 0.12},
          {K::Mirror, 0.15, 0.65, 0.1, 0.12, 0, 0, false},
          {K::Darken, 0.75, 0.15, 0.08, 0.1}},
         phone},
        {"greenmeadow",
         "GreenMeadow.jpg",
         0.1,
         0.1,
         0.8,
         1200,
         900,
         {{K::Clone, 0.2, 0.6, 0.08, 0.1, 0.5, -0.3},
          {K::Darken, 0.4, 0.7, 0.1, 0.1},
          {K::Recolour, 0.2, 0.2, 0.1, 0.12}},
         webp},
        {"ladybird",
         "LadyBird.jpg",
         0.2,
         0.1,
         0.6,
         1200,
         900,
         {{K::Recolour, 0.45, 0.4, 0.12, 0.15},
          {K::Darken, 0.15, 0.2, 0.08, 0.1},
          {K::Stripe, 0.7, 0.7, 0.12, 0.1}},
         cmyk},
        {"raindrops",
         "RainDrops.jpg",
         0.1,
         0.1,
         0.7,
         1200,
         900,
         {{K::Remove, 0.3, 0.4, 0.06, 0.08, 0, 0, false},
          {K::Enlarge, 0.6, 0.3, 0.08, 0.1},
          {K::Darken, 0.7, 0.75, 0.1, 0.1}},
         shifted},
        {"storm",
         "Storm.jpg",
         0.1,
         0.2,
         0.7,
         1200,
         900,
         {{K::Darken, 0.2, 0.5, 0.1, 0.12},
          {K::Mirror, 0.5, 0.4, 0.12, 0.15, 0, 0, false},
          {K::Recolour, 0.8, 0.6, 0.08, 0.1, 0, 0, false}},
         cropped},
        {"twowings",
         "TwoWings.jpg",
         0.2,
         0.1,
         0.5,
         1200,
         900,
         {{K::Recolour, 0.4, 0.4, 0.15, 0.15},
          {K::Darken, 0.1, 0.75, 0.1, 0.1},
          {K::Clone, 0.6, 0.2, 0.08, 0.1, 0.2, 0.5}},
         heic},
        {"wood",
         "Wood.jpg",
         0.1,
         0.1,
         0.7,
         900,
         1200,
         {{K::Stripe, 0.3, 0.3, 0.15, 0.08, 0, 0, false},
          {K::Darken, 0.6, 0.6, 0.12, 0.08},
          {K::Recolour, 0.2, 0.8, 0.12, 0.08}},
         phoneCopy},
        {"yellowflower",
         "YellowFlower.jpg",
         0.2,
         0.1,
         0.5,
         1200,
         900,
         {{K::Recolour, 0.45, 0.4, 0.12, 0.15},
          {K::Remove, 0.15, 0.2, 0.06, 0.08, 0, 0, false},
          {K::Mirror, 0.7, 0.65, 0.1, 0.12}},
         q65},
        {"garden-2",
         "Garden.jpg",
         0.45,
         0.3,
         0.5,
         1200,
         900,
         {{K::Darken, 0.3, 0.3, 0.08, 0.1},
          {K::Recolour, 0.55, 0.55, 0.1, 0.12},
          {K::Remove, 0.8, 0.2, 0.06, 0.08},
          {K::Enlarge, 0.2, 0.7, 0.08, 0.1, 0, 0, false}},
         plain},
        {"dune-2",
         "Dune.jpg",
         0.3,
         0.25,
         0.6,
         1200,
         900,
         {{K::Darken, 0.2, 0.2, 0.1, 0.1}, {K::Patch, 0.6, 0.5, 0.08, 0.1, -0.15, 0}},
         q65},
        {"storm-2",
         "Storm.jpg",
         0.3,
         0.0,
         0.6,
         1200,
         900,
         {{K::Recolour, 0.3, 0.6, 0.1, 0.12},
          {K::Darken, 0.7, 0.3, 0.1, 0.12},
          {K::Stripe, 0.45, 0.25, 0.12, 0.1, 0, 0, false}},
         plain},
        {"wood-2",
         "Wood.jpg",
         0.4,
         0.2,
         0.5,
         1200,
         900,
         {{K::Mirror, 0.3, 0.3, 0.12, 0.15},
          {K::Darken, 0.65, 0.65, 0.1, 0.12},
          {K::Clone, 0.1, 0.7, 0.08, 0.1, 0.35, -0.4, false}},
         q65},
    };
}

} // namespace levelmaker
