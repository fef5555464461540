// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>

#include "graphics/MemoryImage.h"
#include "graphics/Surface.h"

namespace Lumo {

class DDInterface;

/// A MemoryImage that may also hold its picture on a Surface in the display's pixel format.
/// A fully opaque image draws onto its surface and drops its memory pixels; an image with transparent
/// pixels keeps its pixels and is copied onto other surfaces with a colour key; an image with
/// translucent pixels never gets a surface and is blended in software. The screen image (from
/// DDInterface::GetScreenImage) wraps the draw surface, so everything drawn onto it lands in the frame.
class DDImage : public MemoryImage {
public:
    DDInterface* mDDInterface;         ///< the display; the image is in its set while it lives
    std::unique_ptr<Surface> mSurface; ///< the picture in display format, or null

    /// ddInterface may be null: the image then never gets a surface and draws in software only.
    explicit DDImage(DDInterface* ddInterface);
    ~DDImage() override;

    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode) override;
    void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitRotated(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode, double angle,
                     int centerX, int centerY) override;
    void StretchBlit(Image* src, const Rect& destRect, const FRect& srcRect, const Color& color, int drawMode,
                     bool fastStretch) override;
    /// Also releases the surface (it no longer matches the pixels).
    void PixelsChanged() override;
    /// Only while the image has no surface.
    void CheckTransparency() override;
    /// Drops the pixels and the surface and sets the size; pixels are made (zero) on demand.
    void Create(int width, int height) override;
    /// With no memory pixels but a surface, reads the surface back first.
    uint32_t* GetPixels() override;

    virtual void NormalFillRect(const Rect& rect, const Color& color);
    virtual void AdditiveFillRect(const Rect& rect, const Color& color);
    virtual void NormalBlit(Image* src, int x, int y, const Rect& srcRect, const Color& color);
    virtual void AdditiveBlit(Image* src, int x, int y, const Rect& srcRect, const Color& color);
    virtual void NormalDrawLine(double startX, double startY, double endX, double endY, const Color& color);
    virtual void AdditiveDrawLine(double startX, double startY, double endX, double endY, const Color& color);
    /// Adopts a surface; width and height become the surface's.
    virtual void SetSurface(std::unique_ptr<Surface> surface);

    /// Makes the surface from the pixels when the image has no translucent pixels; true when it has one.
    bool GenerateSurface();
    /// The surface, made on first use; null when the image cannot have one.
    Surface* GetSurface();
    /// Reads the surface back into memory pixels, then releases it.
    void DeleteSurface();
    /// After a display change: an image that may live on a surface gets one in the current format.
    /// Always true here (memory surfaces are never lost); false only when a surface cannot be made for
    /// an image that should have one (it keeps drawing in software).
    bool Restore();

private:
    /// Opaque with a display: drawing goes to the surface.
    bool DrawsOnSurface();
    /// The memory pixels are stale once the surface was drawn on.
    void DropMemoryPixels();
    void ReadBackSurface();
};

} // namespace Lumo
