// SPDX-License-Identifier: MIT
// The generated font descriptors load in our own descriptor reader without an error report, and the
// thirteen fonts the game makes from them can be prepared and differ where their tags say so.
#include "Manifest.h"

#include "base/Color.h"
#include "base/Rect.h"
#include "fonts/FontData.h"
#include "fonts/ImageFont.h"
#include "graphics/Graphics.h"
#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kGameDir = LUMO_GAME_DIR;

// A loaded descriptor with every error report it produced.
struct LoadedFont {
    Lumo::FontData* data = nullptr;
    std::vector<std::string> reports;
    bool loaded = false;

    explicit LoadedFont(const std::string& descriptor) : data(new Lumo::FontData()) {
        data->AddRef();
        data->SetErrorHandler([this](const std::string& report) { reports.push_back(report); });
        loaded = data->Load(nullptr, kGameDir + "/data/" + descriptor);
    }
    ~LoadedFont() { data->Release(); }
    LoadedFont(const LoadedFont&) = delete;
    LoadedFont& operator=(const LoadedFont&) = delete;
};

// Pixels of a sample string drawn in white on a transparent picture.
std::vector<uint32_t> Render(Lumo::ImageFont& font) {
    Lumo::MemoryImage image(nullptr);
    image.Create(420, 60);
    Lumo::Graphics g(&image);
    font.DrawString(&g, 4, 40, "Money Bags 123", Lumo::Color::White, Lumo::Rect(0, 0, 420, 60));
    const uint32_t* p = image.GetPixels();
    return std::vector<uint32_t>(p, p + 420 * 60);
}

TEST(FontContent, EveryDescriptorLoadsWithoutAReport) {
    for (const char* descriptor : {"mintoryfont1.txt", "mintoryfont3.txt", "scorefont.txt", "floatfont.txt"}) {
        LoadedFont font(descriptor);
        EXPECT_TRUE(font.loaded) << descriptor;
        EXPECT_TRUE(font.reports.empty()) << descriptor << ": " << (font.reports.empty() ? "" : font.reports[0]);
        EXPECT_GT(font.data->mDefaultPointSize, 0) << descriptor;
    }
}

TEST(FontContent, LevelFontLoadsFromItsImageAndWidths) {
    std::unique_ptr<Lumo::MemoryImage> image(Lumo::GetImage(kGameDir + "/images/levelfont"));
    ASSERT_NE(image, nullptr);
    Lumo::ImageFont font(image.get(), kGameDir + "/data/levelfont.txt");
    // Ten digit cells of 17 pixels, one per digit in order.
    EXPECT_EQ(font.StringWidth("0"), 17);
    EXPECT_EQ(font.StringWidth("1234567890"), 170);
    EXPECT_GT(font.GetAscent(), 0);
    EXPECT_LE(font.GetAscent(), image->GetHeight());
}

TEST(FontContent, TheThirteenGameFontsPrepareAndTheirTagsShow) {
    LoadedFont mainData("mintoryfont1.txt");
    LoadedFont titleData("mintoryfont3.txt");
    LoadedFont scoreData("scorefont.txt");
    LoadedFont floatData("floatfont.txt");
    ASSERT_TRUE(mainData.loaded && titleData.loaded && scoreData.loaded && floatData.loaded);

    // Made as the game makes them: copies of the base font with tags added in order.
    auto variant = [](Lumo::ImageFont& base, std::vector<const char*> tags) {
        auto font = std::make_unique<Lumo::ImageFont>(base);
        for (const char* tag : tags) {
            EXPECT_TRUE(font->AddTag(tag));
        }
        font->Prepare();
        return font;
    };
    Lumo::ImageFont main(mainData.data);
    Lumo::ImageFont title(titleData.data);
    Lumo::ImageFont score(scoreData.data);
    Lumo::ImageFont floating(floatData.data);
    std::vector<std::unique_ptr<Lumo::ImageFont>> mains;
    mains.push_back(variant(main, {}));
    mains.push_back(variant(main, {"noshadow"}));
    mains.push_back(variant(main, {"outline", "noshadow"}));
    mains.push_back(variant(main, {"underlined"}));
    mains.push_back(variant(main, {"outline", "underlined"}));
    std::vector<std::unique_ptr<Lumo::ImageFont>> titles;
    titles.push_back(variant(title, {}));
    titles.push_back(variant(title, {"outline"}));
    titles.push_back(variant(title, {"underlined"}));
    titles.push_back(variant(title, {"outline", "underlined"}));

    for (auto* group : {&mains, &titles}) {
        std::vector<std::vector<uint32_t>> looks;
        for (auto& font : *group) {
            EXPECT_GT(font->StringWidth("Money"), 0);
            EXPECT_GT(font->GetHeight(), 0);
            looks.push_back(Render(*font));
        }
        for (size_t a = 0; a < looks.size(); ++a) {
            for (size_t b = a + 1; b < looks.size(); ++b) {
                EXPECT_NE(looks[a], looks[b]) << "variants " << a << " and " << b << " draw alike";
            }
        }
    }

    // The small score font scales the score layers down from their drawn size.
    auto small = std::make_unique<Lumo::ImageFont>(score);
    small->SetPointSize(20);
    small->Prepare();
    EXPECT_GT(small->StringWidth("$12345"), 0);
    EXPECT_LT(small->StringWidth("$12345"), score.StringWidth("$12345"));
    EXPECT_GT(floating.StringWidth("+250"), 0);

    for (LoadedFont* data : {&mainData, &titleData, &scoreData, &floatData}) {
        EXPECT_TRUE(data->reports.empty()) << data->reports.front();
    }
}

TEST(FontContent, ManifestNamesEveryDescriptorFile) {
    for (std::string_view name : Mintory::Art::kFontDescriptors) {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen((kGameDir + "/data/" + std::string(name)).c_str(), "rb"),
                                                   &std::fclose);
        EXPECT_NE(file, nullptr) << name;
    }
}

} // namespace
