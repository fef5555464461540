// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <vector>

#include "base/Rect.h"

namespace Lumo {

/// The parts of a frame that changed, as a few rectangles inside it: each one added is clipped to the
/// frame, one inside another is dropped, and past kMaxRects they all become their bounding box, so that
/// whoever shows the frame handles a handful at most.
class ChangedArea {
public:
    static constexpr size_t kMaxRects = 16;

    ChangedArea() = default;
    ChangedArea(int width, int height) : mWidth(width), mHeight(height) {}
    /// The frame's size; what was added stays (clipped again when it is added next time).
    void SetBounds(int width, int height);
    void Add(const Rect& rect);
    void Add(const ChangedArea& other);
    /// The whole frame changed.
    void AddAll() { Add(Rect(0, 0, mWidth, mHeight)); }
    void Clear() { mRects.clear(); }
    bool IsEmpty() const { return mRects.empty(); }
    const std::vector<Rect>& GetRects() const { return mRects; }

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<Rect> mRects;
};

} // namespace Lumo
