#include "hosts/headless/png.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hosts/headless/filewrite.h"

namespace hosts {

// A host is written in the machine's own vocabulary (keys, screens, events).
using namespace machine;

namespace {

constexpr int kMemLevel = 5;

// libpng reports errors by longjmp; these keep its objects and the file
// outside the jump so that every path closes them.
struct PngFile {
    std::FILE* file = nullptr;
    ~PngFile() {
        if (file) {
            std::fclose(file);
        }
    }
};

// One source row enlarged scale times across, each pixel a colour number.
// dst has room for width x scale pixels and kRowSlack more.
constexpr int kRowSlack = 8;
void EnlargeRow(const uint8_t* src, int width, int scale, uint8_t* dst) {
    if (scale == 1) {
        // Eight pixels at a time, then the rest one by one.
        constexpr uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0F;
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            uint64_t eight;
            std::memcpy(&eight, src + x, sizeof eight);
            eight &= kLowNibbles;
            std::memcpy(dst + x, &eight, sizeof eight);
        }
        for (; x < width; ++x) {
            dst[x] = src[x] & 15;
        }
        return;
    }
    if (scale <= kRowSlack) {
        // Eight copies of the pixel at once; the next pixel's store covers
        // the copies beyond its own scale.
        for (int x = 0; x < width; ++x) {
            const uint64_t eight = uint64_t{0x0101010101010101} * (src[x] & 15);
            std::memcpy(dst + x * scale, &eight, sizeof eight);
        }
        return;
    }
    for (int k = 0; k < scale; ++k) {
        for (int x = 0; x < width; ++x) {
            dst[x * scale + k] = src[x] & 15;
        }
    }
}

// The picture goes out a row at a time through one enlarged row, written
// scale times: no copy of the whole enlarged picture is made. row has room
// for width x scale pixels.
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

bool WriteRows(std::string* bytes, int width, int height, const uint8_t* indices,
               const Rgb palette[16], int scale, uint8_t* row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, bytes, AppendToString, FlushNothing);
    // The pictures are long runs of few colours: run-length matching finds
    // nearly all that the default search does, several times faster.
    png_set_compression_strategy(png, Z_RLE);
    // Run-length matching needs none of the default's large hash table,
    // which zlib would keep sliding along the window; a table this size
    // also keeps the blocks as long as the pictures need.
    png_set_compression_mem_level(png, kMemLevel);
    // Rows go out unfiltered, except that an enlarged picture's repeated
    // rows take the filter "up", which makes them zeros. Up must be allowed
    // when the first row starts the image to be chosen for later rows.
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   scale > 1 ? PNG_FILTER_NONE | PNG_FILTER_UP : PNG_FILTER_NONE);
    // Every pixel is a colour number below 16 (see EnlargeRow): no row needs
    // the library's scan for indices beyond the palette.
    png_set_check_for_invalid_index(png, 0);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width * scale),
                 static_cast<png_uint_32>(height * scale), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
        colours[i] = png_color{palette[i].r, palette[i].g, palette[i].b};
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        EnlargeRow(indices + static_cast<size_t>(y) * width, width, scale, row);
        for (int k = 0; k < scale; ++k) {
            if (scale > 1 && (y > 0 || k > 0)) {
                png_set_filter(png, PNG_FILTER_TYPE_BASE, k == 0 ? PNG_FILTER_NONE : PNG_FILTER_UP);
            }
            png_write_row(png, row);
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool EncodeIndexedPng(int width, int height, const uint8_t* indices, const Rgb palette[16],
                      int scale, std::string* bytes) {
    bytes->clear();
    if (width <= 0 || height <= 0 || scale <= 0 || !indices) {
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * scale + kRowSlack);
    return WriteRows(bytes, width, height, indices, palette, scale, row.data());
}

bool WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* indices,
                     const Rgb palette[16], int scale, std::string* reason) {
    std::string bytes;
    std::string why;
    if (!EncodeIndexedPng(width, height, indices, palette, scale, &bytes)) {
        why = "the picture could not be encoded";
    } else if (ReplaceFile(path, bytes, &why)) {
        return true;
    }
    if (reason) {
        *reason = why;
    }
    return false;
}

bool ReadIndexedPng(const std::string& path, IndexedImage* image) {
    PngFile in;
    in.file = std::fopen(path.c_str(), "rb");
    if (!in.file) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, in.file);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    image->width = static_cast<int>(png_get_image_width(png, info));
    image->height = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    image->paletteSize = count;
    for (int i = 0; i < 16 && i < count; ++i) {
        image->palette[i] = Rgb{colours[i].red, colours[i].green, colours[i].blue};
    }
    image->indices.assign(static_cast<size_t>(image->width) * image->height, '\0');
    std::vector<png_bytep> rows(image->height);
    for (int y = 0; y < image->height; ++y) {
        rows[y] = reinterpret_cast<png_bytep>(image->indices.data()) +
                  static_cast<size_t>(y) * image->width;
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace hosts
