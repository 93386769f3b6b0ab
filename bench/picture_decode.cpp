// Decoding a 256 × 256 picture in each format the elements may be given: a photo as JPEG, the
// same pixels as PNG (written by cairo) and as a 24-bit BMP, a 64-colour GIF.

#include "platform/Picture.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The folder is found through __FILE__, so the source tree must still be in place when the
// benchmark runs. A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> file(const char* name) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "pictures" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Decoded once on first use and shared by Png and Bmp; a failed decode leaves an empty Picture.
const platform::Picture& photo() {
    static const platform::Picture p = platform::decode_picture(file("photo256.jpg")).value_or(platform::Picture{});
    return p;
}

std::vector<std::uint8_t> png_of(const platform::Picture& p) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    auto* data = cairo_image_surface_get_data(s);
    // Copied row by row, because cairo chooses the stride and it may be wider than the pixels of a
    // row.
    for (int y = 0; y < p.height; ++y)
        std::copy_n(p.pixels.data() + std::size_t(y) * p.width, p.width,
                    reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * cairo_image_surface_get_stride(s)));
    // Cairo has to be told that the pixels were written behind its back before it reads them
    // again.
    cairo_surface_mark_dirty(s);
    std::vector<std::uint8_t> out;
    // Cairo hands over the PNG in pieces, so each call appends to the vector passed as the
    // closure.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* bytes, unsigned int n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(closure);
            v->insert(v->end(), bytes, bytes + n);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

std::vector<std::uint8_t> bmp_of(const platform::Picture& p) {
    // BMP rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and a stride of 12, 256
    // pixels take exactly 768.
    const std::size_t stride = (std::size_t(p.width) * 3 + 3) & ~std::size_t(3);
    std::vector<std::uint8_t> b(54 + stride * p.height, 0);
    // Writes the low n bytes of v, lowest first, the byte order BMP fields and pixels need.
    auto put = [&b](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, std::uint32_t(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, std::uint32_t(p.width), 4);
    put(22, std::uint32_t(p.height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    // A positive height means rows stored bottom up, so picture row 0 goes last: with 256 rows it
    // starts at 54 + 768 * 255 = 195894.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            put(54 + stride * std::size_t(p.height - 1 - y) + std::size_t(x) * 3,
                p.pixels[std::size_t(y) * p.width + x] & 0xFFFFFF, 3);
    return b;
}

void decode(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    // Tried once before timing, so that a picture that fails is reported instead of measured.
    if (!platform::decode_picture(bytes)) {
        state.SkipWithError("not decoded");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(platform::decode_picture(bytes));
    // Counts decoded pixels at 4 bytes each, not the encoded input, so the formats' rates can be
    // compared.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 256 * 256 * 4);
}

void Jpeg(benchmark::State& state) { decode(state, file("photo256.jpg")); }
void Png(benchmark::State& state) { decode(state, png_of(photo())); }
void Bmp(benchmark::State& state) { decode(state, bmp_of(photo())); }
void Gif(benchmark::State& state) { decode(state, file("plasma256.gif")); }
BENCHMARK(Jpeg)->Unit(benchmark::kMicrosecond);
BENCHMARK(Png)->Unit(benchmark::kMicrosecond);
BENCHMARK(Bmp)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gif)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
