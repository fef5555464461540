// SPDX-License-Identifier: MIT
#include "graphics/BlendKernels.h"

#include <immintrin.h>

namespace Lumo {

namespace {

void BlendScalar(uint32_t* dest, const uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t s = src[i];
        uint32_t d = dest[i];
        uint32_t v = 256 - (s >> 24);
        uint32_t r = (((d >> 16) & 0xFF) * v + 127) >> 8;
        uint32_t g = (((d >> 8) & 0xFF) * v + 127) >> 8;
        uint32_t b = ((d & 0xFF) * v + 127) >> 8;
        dest[i] = s + (r << 16 | g << 8 | b);
    }
}

void AddScalar(uint32_t* dest, const uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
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

__attribute__((target("sse2"))) void BlendSse2(uint32_t* dest, const uint32_t* src, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi16(127);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i full = _mm_set1_epi32(256);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
        __m128i v = _mm_sub_epi32(full, _mm_srli_epi32(s, 24));
        v = _mm_or_si128(v, _mm_slli_epi32(v, 16));
        __m128i vlo = _mm_unpacklo_epi32(v, v);
        __m128i vhi = _mm_unpackhi_epi32(v, v);
        __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), vlo), round), 8);
        __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), vhi), round), 8);
        __m128i kept = _mm_and_si128(_mm_packus_epi16(lo, hi), colour);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_add_epi8(s, kept));
    }
    BlendScalar(dest + i, src + i, count - i);
}

__attribute__((target("sse2"))) void AddSse2(uint32_t* dest, const uint32_t* src, int count) {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_and_si128(_mm_adds_epu8(s, d), colour));
    }
    AddScalar(dest + i, src + i, count - i);
}

__attribute__((target("avx2"))) void BlendAvx2(uint32_t* dest, const uint32_t* src, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i round = _mm256_set1_epi16(127);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i full = _mm256_set1_epi32(256);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + i));
        __m256i v = _mm256_sub_epi32(full, _mm256_srli_epi32(s, 24));
        v = _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
        __m256i vlo = _mm256_unpacklo_epi32(v, v);
        __m256i vhi = _mm256_unpackhi_epi32(v, v);
        __m256i lo =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), vlo), round), 8);
        __m256i hi =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), vhi), round), 8);
        __m256i kept = _mm256_and_si256(_mm256_packus_epi16(lo, hi), colour);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), _mm256_add_epi8(s, kept));
    }
    // The tail stays in this function's own (AVX) code, so no SSE code runs with dirty upper registers.
    for (; i < count; ++i) {
        uint32_t s = src[i];
        uint32_t d = dest[i];
        uint32_t v = 256 - (s >> 24);
        dest[i] = s + (((((d >> 16) & 0xFF) * v + 127) >> 8) << 16 | ((((d >> 8) & 0xFF) * v + 127) >> 8) << 8 |
                       (((d & 0xFF) * v + 127) >> 8));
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

const BlendKernels kScalar{BlendScalar, AddScalar, "scalar"};
const BlendKernels kSse2{BlendSse2, AddSse2, "sse2"};
const BlendKernels kAvx2{BlendAvx2, AddAvx2, "avx2"};

} // namespace

const BlendKernels& BlendKernels::Scalar() { return kScalar; }

const BlendKernels* BlendKernels::Available(int& count) {
    static const BlendKernels list[3] = {kScalar, kSse2, kAvx2};
    static const int available = __builtin_cpu_supports("avx2") ? 3 : (__builtin_cpu_supports("sse2") ? 2 : 1);
    count = available;
    return list;
}

const BlendKernels& BlendKernels::Get() {
    static const BlendKernels& chosen = [] () -> const BlendKernels& {
        int count = 0;
        const BlendKernels* list = Available(count);
        return list[count - 1];
    }();
    return chosen;
}

} // namespace Lumo
