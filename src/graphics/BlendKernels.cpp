// SPDX-License-Identifier: MIT
#include "graphics/BlendKernels.h"

#include <immintrin.h>

namespace Lumo {

namespace {

/// The translucent case: dest = src + the kept share of dest.
void BlendScalar(uint32_t* dest, const uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t s = src[i];
        uint32_t d = dest[i];
        // v is the share of dest that survives: alpha 0 gives 256 (dest unchanged after the
        // shift), alpha 255 gives 1.
        uint32_t v = 256 - (s >> 24);
        // Example: alpha 128 and dest channel 200 give v = 128 and (200 * 128 + 127) >> 8 = 25727
        // >> 8 = 100.
        uint32_t r = (((d >> 16) & 0xFF) * v + 127) >> 8;
        uint32_t g = (((d >> 8) & 0xFF) * v + 127) >> 8;
        uint32_t b = ((d & 0xFF) * v + 127) >> 8;
        // The kept dest colours sit in the low three bytes and are added to the source word as a
        // whole.
        dest[i] = s + (r << 16 | g << 8 | b);
    }
}

// Per-pixel choice: alpha 255 copies, alpha 0 leaves dest, anything else blends that one pixel;
// this also finishes the SSE2 row.
void BlendRowScalar(uint32_t* dest, const uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t a = src[i] >> 24;
        if (a == 255)
            dest[i] = src[i];
        else if (a != 0)
            BlendScalar(dest + i, src + i, 1);
    }
}

void AddScalar(uint32_t* dest, const uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t s = src[i];
        uint32_t d = dest[i];
        // out starts at 0 and only the three colour bytes are summed, so the top byte ends up 0;
        // for example 200 + 100 = 300 clamps to 255.
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            uint32_t sum = ((s >> shift) & 0xFF) + ((d >> shift) & 0xFF);
            out |= (sum > 255 ? 255 : sum) << shift;
        }
        dest[i] = out;
    }
}

__attribute__((target("sse2"))) void BlendRowSse2(uint32_t* dest, const uint32_t* src, int count) {
    const __m128i zero = _mm_setzero_si128();
    // The same rounding constant as the scalar kernel, so the results match.
    const __m128i round = _mm_set1_epi16(127);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i full = _mm_set1_epi32(256);
    const __m128i opaque = _mm_set1_epi32(255);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i a = _mm_srli_epi32(s, 24);
        // Four opaque pixels are a copy and four clear ones leave dest.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, opaque)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF)
            continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
        __m128i v = _mm_sub_epi32(full, a);
        // Putting v in both 16-bit halves of each 32-bit lane means the unpack below spreads one
        // pixel's factor over all four of its 16-bit channel lanes.
        v = _mm_or_si128(v, _mm_slli_epi32(v, 16));
        __m128i vlo = _mm_unpacklo_epi32(v, v);
        __m128i vhi = _mm_unpackhi_epi32(v, v);
        // Each product fits 16 bits (255 * 256 + 127 = 65407), and the logical shift treats it as
        // unsigned.
        __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), vlo), round), 8);
        __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), vhi), round), 8);
        // packus narrows back to bytes, and the mask drops the product's top byte so s keeps its
        // own alpha.
        __m128i blended = _mm_add_epi8(s, _mm_and_si128(_mm_packus_epi16(lo, hi), colour));
        __m128i isOpaque = _mm_cmpeq_epi32(a, opaque);
        __m128i isClear = _mm_cmpeq_epi32(a, zero);
        // Lane-wise selects handle a mixed group: opaque lanes take s and clear lanes keep d, as
        // BlendRowScalar does.
        __m128i out = _mm_or_si128(_mm_and_si128(isOpaque, s), _mm_andnot_si128(isOpaque, blended));
        out = _mm_or_si128(_mm_and_si128(isClear, d), _mm_andnot_si128(isClear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), out);
    }
    // The last zero to three pixels take the scalar path.
    BlendRowScalar(dest + i, src + i, count - i);
}

__attribute__((target("sse2"))) void AddSse2(uint32_t* dest, const uint32_t* src, int count) {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
        // adds_epu8 saturates each byte at 255, as the scalar clamp does; the mask then clears the
        // top byte.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_and_si128(_mm_adds_epu8(s, d), colour));
    }
    AddScalar(dest + i, src + i, count - i);
}

/// Eight pixels of the row kernel; the caller loads and stores.
__attribute__((target("avx2"))) inline __m256i BlendEightAvx2(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i a = _mm256_srli_epi32(s, 24);
    __m256i v = _mm256_sub_epi32(_mm256_set1_epi32(256), a);
    v = _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
    __m256i vlo = _mm256_unpacklo_epi32(v, v);
    __m256i vhi = _mm256_unpackhi_epi32(v, v);
    const __m256i round = _mm256_set1_epi16(127);
    // AVX2 unpack and pack work inside each 128-bit half, so lo/hi and vlo/vhi line up per half
    // and packus restores the original pixel order.
    __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), vlo), round), 8);
    __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), vhi), round), 8);
    __m256i blended = _mm256_add_epi8(s, _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF)));
    // blendv takes s in lanes with alpha 255, then d in lanes with alpha 0.
    __m256i out = _mm256_blendv_epi8(blended, s, _mm256_cmpeq_epi32(a, _mm256_set1_epi32(255)));
    return _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(a, zero));
}

__attribute__((target("avx2"))) void BlendRowAvx2(uint32_t* dest, const uint32_t* src, int count) {
    int i = 0;
    // Compares the alpha byte in place, with no shift needed.
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        // Eight opaque pixels are a copy and eight clear ones leave dest: no arithmetic for sprite bodies.
        __m256i alpha = _mm256_and_si256(s, alphaBits);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), s);
            continue;
        }
        if (_mm256_testz_si256(alpha, alpha))
            continue;
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), BlendEightAvx2(s, d));
    }
    if (i < count) {
        // The last one to seven pixels through masked loads and stores: nothing outside the row is touched.
        __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        // A lane is active when its index is below the count left; with 3 pixels left, lanes 0 to
        // 2. Inactive lanes load zero and are never stored.
        __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lanes);
        __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
        __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dest + i), mask);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dest + i), mask, BlendEightAvx2(s, d));
    }
}

__attribute__((target("avx2"))) void AddAvx2(uint32_t* dest, const uint32_t* src, int count) {
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), _mm256_and_si256(_mm256_adds_epu8(s, d), colour));
    }
    // Scalar tail, computing exactly what AddScalar computes.
    for (; i < count; ++i) {
        uint32_t s = src[i];
        uint32_t d = dest[i];
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            uint32_t sum = ((s >> shift) & 0xFF) + ((d >> shift) & 0xFF);
            out |= (sum > 255 ? 255 : sum) << shift;
        }
        dest[i] = out;
    }
}

const BlendKernels kScalar{BlendRowScalar, AddScalar, "scalar"};
const BlendKernels kSse2{BlendRowSse2, AddSse2, "sse2"};
const BlendKernels kAvx2{BlendRowAvx2, AddAvx2, "avx2"};

} // namespace

const BlendKernels& BlendKernels::Scalar() { return kScalar; }

const BlendKernels* BlendKernels::Available(int& count) {
    // Ordered slowest to fastest so the first count entries are the runnable ones; AVX2 support is
    // counted as implying SSE2.
    static const BlendKernels list[3] = {kScalar, kSse2, kAvx2};
    static const int available = __builtin_cpu_supports("avx2") ? 3 : (__builtin_cpu_supports("sse2") ? 2 : 1);
    count = available;
    return list;
}

const BlendKernels& BlendKernels::Get() {
    static const BlendKernels& chosen = []() -> const BlendKernels& {
        int count = 0;
        const BlendKernels* list = Available(count);
        // The last runnable entry is the fastest; the static initialisation runs once.
        return list[count - 1];
    }();
    return chosen;
}

} // namespace Lumo
