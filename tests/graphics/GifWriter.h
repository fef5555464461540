// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

/// Writes small GIF files for the tests: literal codes only (a clear code every 200 codes keeps the
/// table small), so any index sequence can be stored.
class GifWriter {
public:
    struct Options {
        int mWidth = 1;
        int mHeight = 1;
        int mPaletteBits = 4; ///< global table of 2^bits entries, entry i = (i*10, i, 255 - i)
        bool mInterlaced = false;
        int mTransparentIndex = -1; ///< graphic control extension when 0..255
        bool mLocalTable = false;   ///< the table is given as a local one instead
    };

    /// indices in file order (for an interlaced image: the rows in pass order).
    static std::vector<uint8_t> Write(const Options& o, const std::vector<uint8_t>& indices) {
        std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
        Word(out, o.mWidth);
        Word(out, o.mHeight);
        uint8_t tableFlags = uint8_t(0x80 | (o.mPaletteBits - 1));
        out.push_back(o.mLocalTable ? 0 : tableFlags);
        out.push_back(0);
        out.push_back(0);
        if (!o.mLocalTable)
            Table(out, o.mPaletteBits);
        if (o.mTransparentIndex >= 0)
            out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(o.mTransparentIndex), 0});
        out.push_back(0x21); // a comment to walk past
        out.insert(out.end(), {0xFE, 2, 'h', 'i', 0});
        out.push_back(0x2C);
        Word(out, 0);
        Word(out, 0);
        Word(out, o.mWidth);
        Word(out, o.mHeight);
        out.push_back(uint8_t((o.mInterlaced ? 0x40 : 0) | (o.mLocalTable ? tableFlags : 0)));
        if (o.mLocalTable)
            Table(out, o.mPaletteBits);
        int minCodeSize = o.mPaletteBits < 2 ? 2 : o.mPaletteBits;
        out.push_back(uint8_t(minCodeSize));
        std::vector<uint8_t> data = Lzw(minCodeSize, indices);
        for (size_t i = 0; i < data.size(); i += 255) {
            size_t n = data.size() - i < 255 ? data.size() - i : 255;
            out.push_back(uint8_t(n));
            out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + n));
        }
        out.push_back(0);
        out.push_back(0x3B);
        return out;
    }

    /// The pixel word the decoder makes of palette entry i.
    static uint32_t Colour(int i) {
        return 0xFF000000u | uint32_t(255 - i) << 16 | uint32_t(i & 0xFF) << 8 | uint32_t((i * 10) & 0xFF);
    }

private:
    static void Word(std::vector<uint8_t>& out, int v) {
        out.push_back(uint8_t(v & 0xFF));
        out.push_back(uint8_t(v >> 8));
    }
    static void Table(std::vector<uint8_t>& out, int bits) {
        for (int i = 0; i < (1 << bits); ++i) {
            uint32_t c = Colour(i);
            out.push_back(uint8_t(c & 0xFF));
            out.push_back(uint8_t(c >> 8));
            out.push_back(uint8_t(c >> 16));
        }
    }
    static std::vector<uint8_t> Lzw(int minCodeSize, const std::vector<uint8_t>& indices) {
        std::vector<uint8_t> bytes;
        uint32_t bits = 0;
        int count = 0;
        auto emit = [&](int code, int size) {
            bits |= uint32_t(code) << count;
            count += size;
            while (count >= 8) {
                bytes.push_back(uint8_t(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        int clear = 1 << minCodeSize;
        int size = 0, mask = 0, next = 0;
        bool first = true;
        auto reset = [&] {
            emit(clear, size == 0 ? minCodeSize + 1 : size);
            size = minCodeSize + 1;
            mask = (1 << size) - 1;
            next = clear + 2;
            first = true;
        };
        reset();
        int sinceClear = 0;
        for (uint8_t index : indices) {
            if (sinceClear == 200) {
                reset();
                sinceClear = 0;
            }
            emit(index, size);
            ++sinceClear;
            if (first) {
                first = false;
                continue;
            }
            ++next;
            if ((next & mask) == 0 && next < 4096) {
                ++size;
                mask += next;
            }
        }
        emit(clear + 1, size);
        if (count > 0)
            bytes.push_back(uint8_t(bits & 0xFF));
        return bytes;
    }
};
