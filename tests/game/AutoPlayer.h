// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <random>

namespace Lumo {

class Board;
class WinMintoryApp;

namespace test {

/// Plays the board of an application headless: it feeds real mouse events through the widget
/// manager, advances update ticks and presses the level and play-again buttons.
class AutoPlayer {
public:
    enum class Choice { LARGEST, SMALLEST, RANDOM };
    /// Ticks the bot waits on the level summary before it presses the button.
    static constexpr int kButtonEvery = 50;

    /// clickEvery: ticks between clicks on groups (at least 1).
    AutoPlayer(WinMintoryApp& app, Choice choice, int clickEvery, uint32_t seed);

    /// One update tick of the whole widget tree, then a click or a button press when one is due.
    void Tick();
    /// Clicks a collectable group of the current board; false when there is none.
    bool ClickGroup();
    /// Presses the board's "CLICK HERE" button (through the manager when it is on screen).
    void PressButton();

    Choice mChoice;
    int mClickEvery;
    long mTicks = 0;
    long mClicks = 0;
    std::mt19937 mRandom;

private:
    WinMintoryApp& mApp;
};

} // namespace test
} // namespace Lumo
