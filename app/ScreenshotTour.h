// SPDX-License-Identifier: MIT
// The store screenshots: the game runs headless, as the golden-frame scenes of its end-to-end tests drive it,
// to the title, the selector, a board in play and the game-over table, and each frame is written as a PNG at
// twice its size. Each scene starts from a fresh program with fresh, temporary player folders.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumo {
class HeadlessPlatform;
class WinMintoryApp;
class Widget;
} // namespace Lumo

namespace Mintory {

class ScreenshotTour {
public:
    /// One screenshot: the file name (without .png) and the golden scene it shows.
    struct Shot {
        const char* mFile;
        const char* mScene;
    };
    static const std::vector<Shot>& Shots();

    /// contentFolder holds the game's images/, data/, sounds/ and music/; goldensFile lists "scene hash" lines.
    ScreenshotTour(std::string contentFolder, std::string goldensFile);
    ~ScreenshotTour();
    ScreenshotTour(const ScreenshotTour&) = delete;
    ScreenshotTour& operator=(const ScreenshotTour&) = delete;

    /// Writes <outputFolder>/<file>.png for every shot. A frame that is not its scene's golden frame is still
    /// written and named in mismatches. False (with the reason in whyNot) when a scene could not be reached
    /// or a file not written.
    bool Run(const std::string& outputFolder, std::vector<std::string>& mismatches, std::string& whyNot);

private:
    bool Start();
    void Pass();
    void RunFor(uint32_t ms);
    bool RunUntil(const std::function<bool()>& cond, uint32_t maxMs);
    void Click(int x, int y);
    void ClickWidget(Lumo::Widget* widget);
    void DeclineUpdates();
    void Type(const std::string& text);
    void PressEnter();
    bool ClickPlayLink();
    bool ToBoard();
    void ClickBiggestGroup();
    bool PlayUntil(const std::function<bool()>& done, uint32_t maxMs);
    bool FinishGameWithScore(int minScore);

    bool TitleReady();
    bool Selector();
    bool Playing();
    bool GameOverTable();

    std::string mContentFolder;
    std::string mGoldensFile;
    Lumo::HeadlessPlatform* mPlatform = nullptr;
    std::unique_ptr<Lumo::WinMintoryApp> mApp;
};

} // namespace Mintory
