// SPDX-License-Identifier: MIT
#include "ImageWriter.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace Mintory::Art {

namespace {

// A deleter for unique_ptr, so the file is closed on every return path, including early failures.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Gives an empty pointer when fopen fails, and each caller checks for it.
FilePtr OpenForWriting(const std::string& path) { return FilePtr(std::fopen(path.c_str(), "wb")); }

// Pixel words hold red in the lowest byte, then green and blue, with alpha in the top byte.
uint8_t Red(uint32_t w) { return static_cast<uint8_t>(w & 0xFF); }
uint8_t Green(uint32_t w) { return static_cast<uint8_t>((w >> 8) & 0xFF); }
uint8_t Blue(uint32_t w) { return static_cast<uint8_t>((w >> 16) & 0xFF); }
uint8_t Alpha(uint32_t w) { return static_cast<uint8_t>(w >> 24); }

// Variable-width LZW code packer for GIF image data, emitting 255-byte sub-blocks.
class GifBitWriter {
public:
    explicit GifBitWriter(std::vector<uint8_t>& out) : mOut(out) {}
    // Codes are packed low bit first. After each Put at most 7 bits stay pending, so a 12-bit code
    // always fits in the 32-bit buffer.
    void Put(int code, int size) {
        mBits |= static_cast<uint32_t>(code) << mCount;
        mCount += size;
        while (mCount >= 8) {
            PushByte(static_cast<uint8_t>(mBits & 0xFF));
            mBits >>= 8;
            mCount -= 8;
        }
    }
    // Flushes the last partial byte with its unused high bits left zero. Then it emits the last
    // sub-block and a zero-length block that ends the data.
    void Finish() {
        if (mCount > 0) {
            PushByte(static_cast<uint8_t>(mBits & 0xFF));
        }
        FlushBlock();
        mOut.push_back(0);
    }

private:
    // Each full run of 255 bytes is sent at once as a length byte followed by the data.
    void PushByte(uint8_t b) {
        mBlock.push_back(b);
        if (mBlock.size() == 255) {
            FlushBlock();
        }
    }
    void FlushBlock() {
        if (mBlock.empty()) {
            return;
        }
        mOut.push_back(static_cast<uint8_t>(mBlock.size()));
        mOut.insert(mOut.end(), mBlock.begin(), mBlock.end());
        mBlock.clear();
    }
    std::vector<uint8_t>& mOut;
    std::vector<uint8_t> mBlock;
    uint32_t mBits = 0;
    int mCount = 0;
};

// With a minimum code size of 8, clear is 256, end is 257, and new codes start at 258 with 9-bit
// width. The table maps (prefix code, next index) to a code. Example: input 5,5,5 emits 5, adds
// (5,5)=258, then reaches 258 and emits 258 and then end. Empty input emits only clear and end.
void EncodeLzw(const std::vector<uint8_t>& indices, std::vector<uint8_t>& out) {
    constexpr int kMinCodeSize = 8;
    const int clear = 1 << kMinCodeSize;
    const int end = clear + 1;
    out.push_back(kMinCodeSize);
    GifBitWriter writer(out);
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2;
    int size = kMinCodeSize + 1;
    writer.Put(clear, size);
    int prefix = -1;
    for (uint8_t index : indices) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        const auto found = table.find({prefix, index});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        writer.Put(prefix, size);
        // Our reader stops once its table is full, so the table restarts well before 4096 codes.
        if (next < 4000) {
            table[{prefix, index}] = next;
            // The decoder widens its codes once the next free code no longer fits.
            if (next == (1 << size) && size < 12) {
                ++size;
            }
            ++next;
        } else {
            // Once 4000 codes are used, a clear code is sent at the current width and the table
            // and width start over. The pair that triggered the reset is not added.
            writer.Put(clear, size);
            table.clear();
            next = clear + 2;
            size = kMinCodeSize + 1;
        }
        prefix = index;
    }
    // Emits the pending prefix. This is skipped when the input was empty.
    if (prefix >= 0) {
        writer.Put(prefix, size);
    }
    writer.Put(end, size);
    writer.Finish();
}

// GIF stores its 16-bit fields in little-endian order.
void PutLe16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

} // namespace

bool ImageWriter::WritePng(const std::string& path, const Pixels& pixels) {
    FilePtr file = OpenForWriting(path);
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any later error. The structs are then destroyed and false is
    // returned, and the FilePtr closes the file.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    // Writes 8-bit RGBA, unpacking each word into red, green, blue and alpha bytes row by row.
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(pixels.width) * 4);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const uint32_t w = pixels.words[static_cast<size_t>(y) * pixels.width + x];
            row[x * 4 + 0] = Red(w);
            row[x * 4 + 1] = Green(w);
            row[x * 4 + 2] = Blue(w);
            row[x * 4 + 3] = Alpha(w);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Success is judged by the final fflush. The close happens afterwards in the FilePtr
    // destructor.
    return std::fflush(file.get()) == 0;
}

bool ImageWriter::WriteJpeg(const std::string& path, const Pixels& pixels, int quality) {
    FilePtr file = OpenForWriting(path);
    if (!file) {
        return false;
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The library's standard error manager handles fatal errors by ending the process rather than
    // by returning here.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = static_cast<JDIMENSION>(pixels.width);
    cinfo.image_height = static_cast<JDIMENSION>(pixels.height);
    // Only red, green and blue are written; alpha is dropped. WriteJpegWithAlpha keeps alpha in a
    // separate mask file.
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution chroma keeps thin coloured lines and small text crisp.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(pixels.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const size_t y = cinfo.next_scanline;
        for (int x = 0; x < pixels.width; ++x) {
            const uint32_t w = pixels.words[y * pixels.width + x];
            row[x * 3 + 0] = Red(w);
            row[x * 3 + 1] = Green(w);
            row[x * 3 + 2] = Blue(w);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fflush(file.get()) == 0;
}

bool ImageWriter::WriteGif(const std::string& path, const Pixels& pixels) {
    // Palette: index 0 is transparent (when any pixel is), then every distinct opaque colour in
    // sorted order; pictures with more colours fall back to a 6x7x6 colour cube.
    bool anyTransparent = false;
    std::vector<uint32_t> colours;
    for (uint32_t w : pixels.words) {
        // Any pixel with alpha below 128 becomes fully transparent, and every other pixel counts
        // as opaque with its alpha dropped.
        if (Alpha(w) < 128) {
            anyTransparent = true;
        } else {
            colours.push_back(w & 0xFFFFFF);
        }
    }
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    const int reserved = anyTransparent ? 1 : 0;
    // Example: 200 distinct opaque colours plus transparency needs 201 entries and uses the exact
    // palette. 300 colours falls back to the colour cube.
    const bool exact = static_cast<int>(colours.size()) + reserved <= 256;
    std::vector<uint32_t> palette(256, 0);
    if (exact) {
        std::copy(colours.begin(), colours.end(), palette.begin() + reserved);
    } else {
        // The cube has 6*7*6 = 252 entries, so it fits after the reserved slot. Unused palette
        // slots stay black.
        int i = reserved;
        for (int r = 0; r < 6; ++r) {
            for (int g = 0; g < 7; ++g) {
                for (int b = 0; b < 6; ++b) {
                    palette[i++] = static_cast<uint32_t>(r * 51) | static_cast<uint32_t>(g * 255 / 6) << 8 |
                                   static_cast<uint32_t>(b * 51) << 16;
                }
            }
        }
    }
    std::vector<uint8_t> indices(pixels.words.size());
    for (size_t p = 0; p < pixels.words.size(); ++p) {
        const uint32_t w = pixels.words[p];
        if (Alpha(w) < 128) {
            indices[p] = 0;
        } else if (exact) {
            // Every opaque colour was added to the sorted list, so lower_bound lands on its exact
            // entry.
            const auto at = std::lower_bound(colours.begin(), colours.end(), w & 0xFFFFFF);
            indices[p] = static_cast<uint8_t>(reserved + (at - colours.begin()));
        } else {
            // Each channel is rounded to the nearest cube level. For example, red 200 gives (1000
            // + 127) / 255 = 4, which is level 204. The index formula matches the r, g, b nesting
            // of the palette loop.
            const int r = (Red(w) * 5 + 127) / 255;
            const int g = (Green(w) * 6 + 127) / 255;
            const int b = (Blue(w) * 5 + 127) / 255;
            indices[p] = static_cast<uint8_t>(reserved + (r * 7 + g) * 6 + b);
        }
    }
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    PutLe16(out, pixels.width);
    PutLe16(out, pixels.height);
    out.push_back(0xF7); // global table of 256 entries, 8 bits per primary
    // The background colour index and the pixel aspect byte are both zero.
    out.push_back(0);
    out.push_back(0);
    for (uint32_t c : palette) {
        out.push_back(Red(c));
        out.push_back(Green(c));
        out.push_back(Blue(c));
    }
    if (anyTransparent) {
        // A graphic control extension whose flag marks palette index 0 as transparent, with zero
        // delay.
        const uint8_t control[] = {0x21, 0xF9, 4, 0x01, 0, 0, 0, 0};
        out.insert(out.end(), std::begin(control), std::end(control));
    }
    // The image descriptor covers the full picture at (0, 0) with no local palette and no
    // interlacing.
    out.push_back(',');
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, pixels.width);
    PutLe16(out, pixels.height);
    out.push_back(0);
    EncodeLzw(indices, out);
    out.push_back(';');
    // The whole file is built in memory first, so the file is opened only for a single write.
    FilePtr file = OpenForWriting(path);
    if (!file) {
        return false;
    }
    return std::fwrite(out.data(), 1, out.size(), file.get()) == out.size() && std::fflush(file.get()) == 0;
}

// Writes name.jpg with the colours and _name.png with alpha as grey on an opaque background. The
// PNG is written only when the JPEG succeeded.
bool ImageWriter::WriteJpegWithAlpha(const std::string& folder, const std::string& name, const Pixels& pixels,
                                     int quality) {
    Pixels colour = pixels;
    Pixels mask = pixels;
    const int w = pixels.width;
    const int h = pixels.height;
    std::vector<uint8_t> known(colour.words.size());
    for (size_t p = 0; p < colour.words.size(); ++p) {
        known[p] = Alpha(colour.words[p]) > 0 ? 1 : 0;
        const uint32_t a = Alpha(pixels.words[p]);
        mask.words[p] = 0xFF000000u | a << 16 | a << 8 | a;
    }
    // Spread edge colours a few pixels into the transparent area, one ring per pass.
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<uint8_t> nextKnown = known;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const size_t p = static_cast<size_t>(y) * w + x;
                if (known[p]) {
                    continue;
                }
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                            continue;
                        }
                        const size_t q = static_cast<size_t>(ny) * w + nx;
                        if (known[q]) {
                            r += Red(colour.words[q]);
                            g += Green(colour.words[q]);
                            b += Blue(colour.words[q]);
                            ++n;
                        }
                    }
                }
                if (n > 0) {
                    // The filled word has no alpha byte, which is harmless because the JPEG writer
                    // reads only red, green and blue.
                    colour.words[p] = static_cast<uint32_t>(r / n) | static_cast<uint32_t>(g / n) << 8 |
                                      static_cast<uint32_t>(b / n) << 16;
                    nextKnown[p] = 1;
                }
            }
        }
        known.swap(nextKnown);
    }
    return WriteJpeg(folder + "/" + name + ".jpg", colour, quality) && WritePng(folder + "/_" + name + ".png", mask);
}

} // namespace Mintory::Art
