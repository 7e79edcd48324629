/*
 * Writes 16-colour pictures as 8-bit palette PNGs, enlarged by a whole factor, and reads such
 * files back. WriteIndexedPng prepares the enlarged pixels and their row pointers before it opens
 * the file, then WriteRows hands them to libpng. ReadIndexedPng does its libpng work itself and
 * fills the caller's image. Failures come back as false, with no reason given.
 */
#include "machine/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace machine {

namespace {

// libpng reports errors by longjmp; these two keep its objects and the file
// outside the jump so that every path closes them.
struct PngFile {
    std::FILE* file = nullptr;
    ~PngFile() {
        if (file) {
            std::fclose(file);
        }
    }
};

// Borrows the file and the rows: the caller closes the one and keeps the other alive until this
// returns.
bool WriteRows(std::FILE* file, int width, int height, const std::vector<png_bytep>& rows,
               const Rgb palette[16]) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in the libpng calls below lands here with a non-zero value, so the one cleanup
    // serves them all.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
        colours[i] = png_color{palette[i].r, palette[i].g, palette[i].b};
    }
    // The palette must be set before png_write_info, which writes the chunks that precede the
    // pixels.
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* indices,
                     const Rgb palette[16], int scale) {
    if (width <= 0 || height <= 0 || scale <= 0 || !indices) {
        return false;
    }
    const int outWidth = width * scale;
    const int outHeight = height * scale;
    std::vector<uint8_t> pixels(static_cast<size_t>(outWidth) * outHeight);
    for (int y = 0; y < outHeight; ++y) {
        // Integer division repeats source rows: at scale 2, output rows 0 and 1 come from row 0,
        // rows 2 and 3 from row 1.
        const uint8_t* src = indices + static_cast<size_t>(y / scale) * width;
        uint8_t* dst = pixels.data() + static_cast<size_t>(y) * outWidth;
        for (int x = 0; x < outWidth; ++x) {
            // The mask keeps each index inside the 16 palette entries; 0x1F becomes 15.
            dst[x] = src[x / scale] & 15;
        }
    }
    std::vector<png_bytep> rows(outHeight);
    for (int y = 0; y < outHeight; ++y) {
        rows[y] = pixels.data() + static_cast<size_t>(y) * outWidth;
    }
    PngFile out;
    out.file = std::fopen(path.c_str(), "wb");
    if (!out.file) {
        return false;
    }
    if (!WriteRows(out.file, outWidth, outHeight, rows, palette)) {
        return false;
    }
    // fclose flushes what is still buffered, so a full disk may show only here. The pointer is
    // then cleared to keep the destructor from closing the file twice.
    const bool closed = std::fclose(out.file) == 0;
    out.file = nullptr;
    return closed;
}

// The image is filled step by step, so after a false it may already hold a new size or palette.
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
    // With 8-bit indices and no libpng transformations, a row takes exactly width bytes, which the
    // row pointers below rely on.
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
    // paletteSize keeps the file's own count, which may exceed 16, though at most 16 colours are
    // copied. With a count of 4, entries 4 to 15 stay as they were.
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

}  // namespace machine
