// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/Rect.h"

#include "graphics/Surface.h"

namespace Lumo {

class DDImage;
class ImageRegistry;
class Platform;

/// The display: a draw surface of the game's size in the display's pixel format, where every frame is
/// composed (through the screen image), and the present step that hands the finished frame to the
/// platform window as 0x00RRGGBB words. Full screen composes at 16 bits a pixel (5-6-5 unless told
/// otherwise), windowed in the desktop's format (32 bits unless told otherwise). Main thread only.
class DDInterface {
public:
    enum {
        RESULT_OK = 0,
        RESULT_FAIL = 1,
        RESULT_DD_CREATE_FAIL = 2,
        RESULT_SURFACE_FAIL = 3,
        RESULT_EXCLUSIVE_FAIL = 4,
        RESULT_DISPCHANGE_FAIL = 5,
        RESULT_INVALID_COLORDEPTH = 6,
    };

    /// The game area a display has unless told otherwise.
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 480;

    ImageRegistry* mApp; ///< the application's live images, which this display's images join
    Platform* mPlatform = nullptr;
    Surface* mDrawSurface = nullptr; ///< owned by mScreenImage
    int mWidth;                      ///< the game area in pixels
    int mHeight;
    int mRGBBits = 0;
    uint32_t mRedMask = 0, mGreenMask = 0, mBlueMask = 0;
    int mRedBits = 0, mGreenBits = 0, mBlueBits = 0;
    int mRedShift = 0, mGreenShift = 0, mBlueShift = 0;
    std::unique_ptr<int[]> mRedAddTable, mGreenAddTable, mBlueAddTable; ///< 2 * max entries: min(i, max)
    bool mInitialized = false;
    bool mIsWindowed = true;
    std::unique_ptr<DDImage> mScreenImage;
    std::set<DDImage*> mDDImageSet; ///< every live DDImage of this display (guarded by mDDImageSetMutex)
    /// The loading thread makes images while the main thread draws (and makes layer images).
    std::mutex mDDImageSetMutex;

    /// app may be null (tests); width and height give the game area in pixels.
    explicit DDInterface(ImageRegistry* app, int width = kDefaultWidth, int height = kDefaultHeight);
    virtual ~DDInterface();

    /// Sets up the display for the platform's window; a RESULT_ code. Images that had surfaces move back
    /// to memory and get new surfaces in the new format. platform may be null (no present step).
    int Init(Platform* platform, bool windowed);
    /// As above with the display's format given: windowed, the desktop's; full screen, the 16-bit mode's.
    /// A format of other than 16 or 32 bits gives RESULT_INVALID_COLORDEPTH.
    int Init(Platform* platform, bool windowed, const PixelFormat& displayFormat);
    /// Presents the draw surface through Platform::PresentFrame, telling it what changed since the last
    /// present (nothing: all of it); false when not initialised or the display was lost.
    bool Redraw(const std::vector<Rect>& changed = {});
    /// The image wrapping the draw surface (null before a successful Init).
    DDImage* GetScreenImage() { return mScreenImage.get(); }
    /// The display value of a pixel word (channels in bits 0-7, 8-15, 16-23).
    uint32_t ColorToNative(uint32_t pixel) const;
    PixelFormat GetPixelFormat() const { return {mRGBBits, mRedMask, mGreenMask, mBlueMask}; }
    /// Any thread.
    void AddDDImage(DDImage* image);
    void RemoveDDImage(DDImage* image);
    /// Deletes the screen image and forgets the display, clearing mInitialized.
    void Cleanup();
    static std::string ResultToString(int result);

private:
    std::unique_ptr<uint32_t[]> mPresentBuffer; ///< the frame converted for the window (16-bit displays)
};

} // namespace Lumo
