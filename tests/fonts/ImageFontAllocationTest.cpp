// SPDX-License-Identifier: MIT
// Drawing and measuring a string must not allocate: this program counts every allocation made
// through operator new while a test window is open.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "fonts/FontData.h"
#include "fonts/ImageFont.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
int* volatile gProbe = nullptr;
} // namespace

// The replacement pair is malloc/free on both sides; gcc cannot see that through inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (gCounting)
        gAllocations++;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace Lumo;

namespace {

/// A destination that only counts the cells it receives.
class CountingImage : public Image {
public:
    int mBlits = 0;
    CountingImage() {
        mWidth = 640;
        mHeight = 480;
    }
    void Blit(Image*, int, int, const Rect&, const Color&, int) override { mBlits++; }
};

} // namespace

TEST(ImageFontAllocationTest, DrawingAndMeasuringAllocateNothing) {
    auto* data = new FontData;
    data->SetImageLoader([](const std::string&) -> std::unique_ptr<Image> {
        auto image = std::make_unique<MemoryImage>(nullptr);
        image->Create(16, 8);
        return image;
    });
    ASSERT_TRUE(data->LoadFromMemory(nullptr, "data/font.txt",
                                     "CreateLayer Face; LayerSetImage Face 'face.png';"
                                     "LayerSetImageMap Face ('a' 'b') ((0 0 4 6) (4 0 5 6));"
                                     "LayerSetCharWidths Face ('a' 'b') (4 5); LayerSetAscent Face 5;"
                                     "CreateLayerFrom Shadow Face; LayerSetBaseOrder Shadow -1;"));
    ImageFont font(data);
    CountingImage dest;
    Graphics g(&dest);
    const std::string text = "abababababababababababababababab";
    font.DrawString(&g, 0, 20, text, Color::White, g.mClipRect);

    gAllocations = 0;
    gCounting = true;
    gProbe = new int[4]; // proves the counter sees allocations
    delete[] gProbe;
    int width = 0;
    for (int i = 0; i < 50; i++) {
        font.DrawString(&g, 0, 20, text, Color(10, 20, 30, 255), g.mClipRect);
        width = font.StringWidth(text);
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 1) << "only the probe";
    EXPECT_EQ(width, 16 * 9);
    EXPECT_EQ(dest.mBlits, 51 * 64);
}
