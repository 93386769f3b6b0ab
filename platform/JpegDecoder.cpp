// JPEG through libjpeg-turbo. libjpeg reports errors by calling a function that must not
// return, so ours jumps back to the one setjmp in decode_jpeg; no object with a destructor lives
// between the two (the pixel buffer is owned by the caller's Picture, made before the setjmp).

#include "platform/PictureDecoders.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform::detail {

namespace {

// A progressive JPEG may hold any number of scans, each a pass over the whole picture; a few
// hundred bytes can ask for millions. Real files have about ten.
constexpr int kMaxScans = 500;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void on_error(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

void on_message(j_common_ptr) {} // corrupt-data warnings: decoding goes on, as browsers do

void on_progress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) on_error(cinfo);
}

// Decodes into `p` (sized here) or returns false. Kept apart so that only plain C data lives
// across the setjmp.
bool decode_into(std::span<const std::uint8_t> bytes, Picture& p) {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    jpeg_progress_mgr progress{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = on_error;
    err.base.output_message = on_message;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = on_progress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK ||
        !fits_picture_limits(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    p.width = int(cinfo.output_width);
    p.height = int(cinfo.output_height);
    p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
    while (cinfo.output_scanline < cinfo.output_height) {
        auto* row = reinterpret_cast<JSAMPLE*>(p.pixels.data() + std::size_t(cinfo.output_scanline) * p.width);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (cmyk) {
        // Adobe's CMYK JPEGs store the inks inverted, which is all there are in practice.
        const bool inverted = cinfo.saw_Adobe_marker;
        for (std::uint32_t& px : p.pixels) {
            auto ink = [&](int shift) {
                std::uint32_t v = (px >> shift) & 0xFF;
                return inverted ? v : 255 - v;
            };
            const std::uint32_t c = ink(0), m = ink(8), y = ink(16), k = ink(24);
            auto channel = [k](std::uint32_t v) { return (v * k + 127) / 255; };
            px = 0xFF000000u | (channel(c) << 16) | (channel(m) << 8) | channel(y);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

std::optional<Picture> decode_jpeg(std::span<const std::uint8_t> bytes) {
    Picture p;
    if (!decode_into(bytes, p)) return std::nullopt;
    return p;
}

} // namespace platform::detail
