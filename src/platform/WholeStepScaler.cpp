// SPDX-License-Identifier: MIT
#include "platform/WholeStepScaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <immintrin.h>

namespace Lumo {

namespace {

// Repeats each of count pixels scale times: a b with step 3 gives a a a b b b.
void WidenScalar(uint32_t* dest, const uint32_t* src, int count, int scale) {
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < scale; ++k)
            *dest++ = src[i];
}

// Four pixels at a time; each step has its own shuffles, other steps take the scalar loop.
__attribute__((target("sse2"))) void WidenSse2(uint32_t* dest, const uint32_t* src, int count, int scale) {
    // Only whole groups of four go through the vectors; the scalar loop at the end does the rest,
    // from where dest has got to.
    int i = 0;
    if (scale == 2) {
        for (; i + 4 <= count; i += 4, dest += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            // unpacklo gives a a b b, unpackhi c c d d.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_unpacklo_epi32(v, v));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 4), _mm_unpackhi_epi32(v, v));
        }
    } else if (scale == 3) {
        for (; i + 4 <= count; i += 4, dest += 12) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            // From input a b c d the three shuffles give a a a b, b b c c and c d d d.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 4), _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 8), _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
        }
    } else if (scale == 4) {
        for (; i + 4 <= count; i += 4, dest += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 0, 0, 0)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 4), _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 1, 1, 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 8), _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 2, 2)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 12), _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 3)));
        }
    }
    WidenScalar(dest, src + i, count - i, scale);
}

// Eight pixels at a time through lane permutes.
__attribute__((target("avx2"))) void WidenAvx2(uint32_t* dest, const uint32_t* src, int count, int scale) {
    int i = 0;
    // Any other step takes the scalar loop for every pixel.
    if (scale >= 2 && scale <= 4) {
        // For each of the scale output vectors of eight words, the input word each one repeats.
        alignas(32) static const int kIndex[3][4][8] = {
            {{0, 0, 1, 1, 2, 2, 3, 3}, {4, 4, 5, 5, 6, 6, 7, 7}},
            {{0, 0, 0, 1, 1, 1, 2, 2}, {2, 3, 3, 3, 4, 4, 4, 5}, {5, 5, 6, 6, 6, 7, 7, 7}},
            {{0, 0, 0, 0, 1, 1, 1, 1}, {2, 2, 2, 2, 3, 3, 3, 3}, {4, 4, 4, 4, 5, 5, 5, 5}, {6, 6, 6, 6, 7, 7, 7, 7}},
        };
        __m256i index[4];
        // Only the first scale rows of the chosen table are loaded; the unused rows of the
        // two-step table are zero.
        for (int k = 0; k < scale; ++k)
            index[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(kIndex[scale - 2][k]));
        // Each group of eight pixels yields scale vectors of eight words, 24 words for step 3.
        for (; i + 8 <= count; i += 8) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            for (int k = 0; k < scale; ++k, dest += 8)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest), _mm256_permutevar8x32_epi32(v, index[k]));
        }
        // Leaving the wide registers clean for the SSE and scalar code that follows.
        _mm256_zeroupper();
    }
    // The tail of fewer than eight pixels, or every pixel for other steps.
    WidenScalar(dest, src + i, count - i, scale);
}

const WholeStepScaler kScalar{WidenScalar, "scalar"};
const WholeStepScaler kSse2{WidenSse2, "sse2"};
const WholeStepScaler kAvx2{WidenAvx2, "avx2"};

} // namespace

const WholeStepScaler* WholeStepScaler::Available(int& count) {
    static const WholeStepScaler list[3] = {kScalar, kSse2, kAvx2};
    // The list runs from slowest to fastest and count covers the part this processor can run: 3
    // with AVX2, 2 with SSE2 only, else 1.
    static const int available = __builtin_cpu_supports("avx2") ? 3 : (__builtin_cpu_supports("sse2") ? 2 : 1);
    count = available;
    return list;
}

const WholeStepScaler& WholeStepScaler::Get() {
    // Chosen once, on first use, as the last and fastest entry Available allows.
    static const WholeStepScaler& chosen = []() -> const WholeStepScaler& {
        int count = 0;
        const WholeStepScaler* list = Available(count);
        return list[count - 1];
    }();
    return chosen;
}

Rect WholeStepScaler::Scale(const uint32_t* frame, int frameWidth, int frameHeight, const Rect& rect, int scale,
                            uint32_t* target, int targetWidth, int targetHeight, int targetPitch, int originX,
                            int originY) const {
    // Missing buffers or a step below 1 draw nothing and return an empty rect.
    if (!frame || !target || scale < 1)
        return Rect();
    // The frame pixels whose squares lie wholly inside the target.
    const int firstX = std::max(0, (-originX + scale - 1) / scale);
    // For a negative origin this rounds -origin / scale up: originX -5 with step 3 gives 2, whose
    // square starts at x 1, while pixel 1 would start at -2. A positive origin gives 0 or less,
    // which max turns into 0.
    const int firstY = std::max(0, (-originY + scale - 1) / scale);
    // Truncating division keeps only squares that end inside: width 100, originX 10 and step 3
    // give 30, the last square ending at x 100.
    const int endX = std::min(frameWidth, (targetWidth - originX) / scale);
    const int endY = std::min(frameHeight, (targetHeight - originY) / scale);
    const Rect r = rect.Intersection(Rect(firstX, firstY, endX - firstX, endY - firstY));
    if (r.mWidth <= 0 || r.mHeight <= 0)
        return Rect();
    // The target area written, in target pixels, returned to the caller.
    const Rect out(originX + r.mX * scale, originY + r.mY * scale, r.mWidth * scale, r.mHeight * scale);
    const size_t pitch = size_t(targetPitch);
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        // targetPitch counts pixels, not bytes, since it is added to a uint32_t pointer; the
        // size_t casts keep large offsets from overflowing int.
        uint32_t* row = target + size_t(originY + y * scale) * pitch + size_t(out.mX);
        const uint32_t* from = frame + size_t(y) * size_t(frameWidth) + size_t(r.mX);
        // One step is a plain copy, which the library does faster than any widening.
        if (scale == 1)
            std::memcpy(row, from, size_t(r.mWidth) * sizeof(uint32_t));
        else
            mWidenRow(row, from, r.mWidth, scale);
        // The widened first line of each square is copied to the scale - 1 lines below it.
        for (int k = 1; k < scale; ++k)
            std::memcpy(row + size_t(k) * pitch, row, size_t(out.mWidth) * sizeof(uint32_t));
    }
    return out;
}

} // namespace Lumo
