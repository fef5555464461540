// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "base/Rect.h"

namespace Lumo {

/// Enlarges a rectangle of the game's frame into a window's pixels by a whole step, nearest pixel: each
/// frame pixel becomes a scale x scale square. Each row is widened once, by the fastest kernel the CPU
/// offers (scalar, SSE2 or AVX2, identical results, chosen at first use), and copied to the scale - 1 rows
/// below it. Pixels are 32-bit words copied as they are. Any thread.
class WholeStepScaler {
public:
    /// dest[i * scale + k] = src[i] for i < count, k < scale.
    using RowFunction = void (*)(uint32_t* dest, const uint32_t* src, int count, int scale);
    RowFunction mWidenRow;
    const char* mName; ///< "avx2", "sse2" or "scalar"

    /// The kernels for this CPU.
    static const WholeStepScaler& Get();
    /// Every variant this CPU can run, scalar first; count receives their number.
    static const WholeStepScaler* Available(int& count);

    /// Draws rect of the frame (clipped to the frame) into target, a picture of targetWidth x targetHeight
    /// words with targetPitch words a row, with the frame's top left at (originX, originY); what would
    /// fall outside the target is left out. The target rectangle written (empty when none).
    Rect Scale(const uint32_t* frame, int frameWidth, int frameHeight, const Rect& rect, int scale, uint32_t* target,
               int targetWidth, int targetHeight, int targetPitch, int originX, int originY) const;
};

} // namespace Lumo
