// SPDX-License-Identifier: MIT
// Our own GIF decoder: the first image of the file, LZW with interlacing and a transparent index.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "graphics/ImageLoader.h"
#include "graphics/ImageLoaderLimits.h"
#include "graphics/MemoryImage.h"

namespace Lumo {

namespace {

/// Reads bytes from the file image; every read past the end reports the end instead.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : mData(data) {}
    /// The next byte, or -1 at the end.
    int Byte() { return mPos < mData.size() ? mData[mPos++] : -1; }
    /// Copies n bytes; false (and nothing copied) when fewer remain.
    bool Bytes(uint8_t* out, size_t n) {
        if (mData.size() - mPos < n)
            return false;
        std::memcpy(out, mData.data() + mPos, n);
        mPos += n;
        return true;
    }
    bool Skip(size_t n) {
        if (mData.size() - mPos < n)
            return false;
        mPos += n;
        return true;
    }
    /// Skips data sub-blocks up to and including the empty one; false at the end of the data.
    bool SkipSubBlocks() {
        for (;;) {
            int length = Byte();
            if (length < 0)
                return false;
            if (length == 0)
                return true;
            if (!Skip(size_t(length)))
                return false;
        }
    }
    const uint8_t* Here() const { return mData.data() + mPos; }
    size_t Left() const { return mData.size() - mPos; }

private:
    std::span<const uint8_t> mData;
    size_t mPos = 0;
};

inline int Word(const uint8_t* p) { return p[0] | p[1] << 8; }

/// A colour table as opaque pixel words; missing entries stay 0.
struct Palette {
    std::array<uint32_t, 256> mWords{};
    bool Read(ByteReader& in, int flags) {
        int entries = 1 << ((flags & 7) + 1);
        uint8_t rgb[768];
        if (!in.Bytes(rgb, size_t(entries) * 3))
            return false;
        for (int i = 0; i < entries; ++i)
            mWords[size_t(i)] =
                0xFF000000u | uint32_t(rgb[3 * i + 2]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i];
        return true;
    }
};

/// The LZW code stream of one image, delivering pixel indices in bulk.
class LzwDecoder {
public:
    LzwDecoder(ByteReader& in, int minCodeSize) : mIn(in), mMinCodeSize(minCodeSize) {
        mClear = 1 << minCodeSize;
        mEnd = mClear + 1;
        for (int i = 0; i < mClear; ++i) {
            mPrefix[size_t(i)] = 0;
            mSuffix[size_t(i)] = uint8_t(i);
        }
        Reset();
    }

    /// Fills up to count pixels with the colours of the decoded indices; returns how many were made (fewer
    /// only when the data ends).
    int Decode(uint32_t* out, int count, const uint32_t* colours) {
        int made = 0;
        while (made < count) {
            if (mStackSize == 0 && !Refill())
                return made;
            // The stack holds the string backwards: pop it out in order.
            int n = std::min(mStackSize, count - made);
            const uint8_t* top = mStack.data() + mStackSize - 1;
            for (int i = 0; i < n; ++i)
                out[made + i] = colours[top[-i]];
            mStackSize -= n;
            made += n;
        }
        return made;
    }

private:
    static constexpr int kMaxCodes = 4096;

    void Reset() {
        mCodeSize = mMinCodeSize + 1;
        mCodeMask = (1 << mCodeSize) - 1;
        mNext = mClear + 2;
        mPrevious = -1;
    }

    bool NextDataByte(int& byte) {
        if (mBlockLeft == 0) {
            int length = mIn.Byte();
            if (length <= 0)
                return false;
            mBlockLeft = length;
        }
        byte = mIn.Byte();
        if (byte < 0)
            return false;
        --mBlockLeft;
        return true;
    }

    bool Push(int value) {
        if (mStackSize >= int(mStack.size()))
            return false;
        mStack[size_t(mStackSize++)] = uint8_t(value);
        return true;
    }

    /// Decodes codes until some indices are on the stack; false when decoding ends.
    bool Refill() {
        if (mEnded)
            return false;
        while (mStackSize == 0) {
            while (mBitCount < mCodeSize) {
                int byte = 0;
                if (!NextDataByte(byte))
                    return End();
                mBits |= uint32_t(byte) << mBitCount;
                mBitCount += 8;
            }
            int code = int(mBits & uint32_t(mCodeMask));
            mBits >>= mCodeSize;
            mBitCount -= mCodeSize;
            if (code > mNext || code == mEnd)
                return End();
            if (code == mClear) {
                Reset();
                continue;
            }
            if (mPrevious < 0) {
                Push(mSuffix[size_t(code)]);
                mPrevious = mFirst = code;
                continue;
            }
            int inCode = code;
            if (code >= mNext) {
                Push(mFirst);
                code = mPrevious;
            }
            // A damaged table can link a code to itself: the stack bound ends such a chain.
            while (code >= mClear) {
                if (!Push(mSuffix[size_t(code)]))
                    return End();
                code = mPrefix[size_t(code)];
            }
            mFirst = mSuffix[size_t(code)];
            if (mNext >= kMaxCodes)
                return End();
            if (!Push(mFirst))
                return End();
            mPrefix[size_t(mNext)] = uint16_t(mPrevious);
            mSuffix[size_t(mNext)] = uint8_t(mFirst);
            ++mNext;
            if ((mNext & mCodeMask) == 0 && mNext < kMaxCodes) {
                ++mCodeSize;
                mCodeMask += mNext;
            }
            mPrevious = inCode;
        }
        return true;
    }

    /// Decoding stops for good; what is on the stack is still delivered.
    bool End() {
        mEnded = true;
        return mStackSize > 0;
    }

    ByteReader& mIn;
    int mMinCodeSize;
    int mClear;
    int mEnd;
    int mNext = 0;
    int mCodeSize = 0;
    int mCodeMask = 0;
    int mPrevious = -1;
    int mFirst = 0;
    uint32_t mBits = 0;
    int mBitCount = 0;
    int mBlockLeft = 0;
    bool mEnded = false;
    std::array<uint16_t, kMaxCodes> mPrefix{};
    std::array<uint8_t, kMaxCodes> mSuffix{};
    std::array<uint8_t, kMaxCodes + 1> mStack{};
    int mStackSize = 0;
};

/// Reads blocks up to the first image descriptor; false when the file has no image.
bool FindImage(ByteReader& in, int& transparentIndex) {
    for (;;) {
        int byte = in.Byte();
        if (byte < 0 || byte == 0x3B)
            return false;
        if (byte == 0x2C)
            return true;
        if (byte != 0x21)
            continue;
        int label = in.Byte();
        if (label < 0)
            return false;
        if (label != 0xF9) {
            if (!in.SkipSubBlocks())
                return false;
            continue;
        }
        // Graphic control: the last non-empty sub-block holds the transparency flag and index.
        uint8_t block[256] = {};
        bool any = false;
        for (;;) {
            int length = in.Byte();
            if (length < 0)
                return false;
            if (length == 0)
                break;
            if (!in.Bytes(block, size_t(length)))
                return false;
            any = true;
        }
        if (any && (block[0] & 1) != 0)
            transparentIndex = block[3];
    }
}

} // namespace

MemoryImage* DecodeGIFImage(std::span<const uint8_t> data) {
    ByteReader in(data);
    uint8_t header[13];
    if (!in.Bytes(header, 6) || (std::memcmp(header, "GIF87", 5) != 0 && std::memcmp(header, "GIF89", 5) != 0))
        return nullptr;
    if (!in.Bytes(header, 7))
        return nullptr;
    Palette globalTable;
    bool hasGlobal = (header[4] & 0x80) != 0;
    if (hasGlobal && !globalTable.Read(in, header[4]))
        return nullptr;

    int transparentIndex = -1;
    if (!FindImage(in, transparentIndex))
        return nullptr;
    uint8_t descriptor[9];
    if (!in.Bytes(descriptor, 9))
        return nullptr;
    int width = Word(descriptor + 4);
    int height = Word(descriptor + 6);
    int flags = descriptor[8];
    if (!ImageLoaderLimits::SizeAllowed(uint64_t(width), uint64_t(height)))
        return nullptr;
    bool interlaced = (flags & 0x40) != 0;
    Palette localTable;
    const Palette* palette = hasGlobal ? &globalTable : nullptr;
    if ((flags & 0x80) != 0) {
        if (!localTable.Read(in, flags))
            return nullptr;
        palette = &localTable;
    }
    Palette noTable;
    if (palette == nullptr)
        palette = &noTable;
    std::array<uint32_t, 256> colours = palette->mWords;
    if (transparentIndex >= 0)
        colours[size_t(transparentIndex)] = 0;

    // The size is set directly: GetPixels makes the zero pixels, and the flags are computed once at the end.
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->mWidth = width;
    image->mHeight = height;
    uint32_t* pixels = image->GetPixels();
    int minCodeSize = in.Byte();
    // Codes are at most 12 bits: a larger start size cannot be decoded; the image stays blank.
    if (minCodeSize >= 1 && minCodeSize <= 11) {
        auto lzw = std::make_unique<LzwDecoder>(in, minCodeSize);
        static constexpr int kPassStart[4] = {0, 4, 2, 1};
        static constexpr int kPassStep[4] = {8, 8, 4, 2};
        int pass = 0;
        int y = 0;
        for (int rowsDone = 0; rowsDone < height && y < height; ++rowsDone) {
            int made = lzw->Decode(pixels + size_t(y) * size_t(width), width, colours.data());
            if (made < width)
                break;
            if (!interlaced) {
                ++y;
                continue;
            }
            y += kPassStep[pass];
            while (y >= height && pass < 3) {
                ++pass;
                y = kPassStart[pass];
            }
        }
    }
    image->PixelsChanged();
    image->CheckTransparency();
    return image.release();
}

} // namespace Lumo
