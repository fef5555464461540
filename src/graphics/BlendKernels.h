// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace Lumo {

/// The inner loops of the display blitters for 32-bit surfaces with the channel masks 0xFF0000, 0xFF00,
/// 0xFF, in scalar, SSE2 and AVX2 forms that give identical results; the fastest one the CPU offers is
/// chosen once, at first use. Any thread.
class BlendKernels {
public:
    using RowFunction = void (*)(uint32_t* dest, const uint32_t* src, int count);

    /// Source-over of premultiplied display words: alpha 0 keeps dest, alpha 255 copies src, any other alpha
    /// gives src + ((dest channel * (256 - alpha) + 127) >> 8) per colour channel. Lets a row of mixed short
    /// runs go in one call.
    RowFunction mBlendRow32;
    /// dest = min(dest channel + src channel, 255) per colour channel; the top byte becomes 0.
    RowFunction mAddSaturate32;
    const char* mName; ///< "avx2", "sse2" or "scalar"

    /// The kernels for this CPU.
    static const BlendKernels& Get();
    /// The portable kernels (tests compare the others with them).
    static const BlendKernels& Scalar();
    /// Every variant this CPU can run, scalar first; count receives their number.
    static const BlendKernels* Available(int& count);
    /// Whether the masks are the layout these kernels serve.
    static constexpr bool IsStandard32(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
        return redMask == 0xFF0000 && greenMask == 0x00FF00 && blueMask == 0x0000FF;
    }
};

} // namespace Lumo
