// SPDX-License-Identifier: MIT
// Saved games are untrusted: any bytes must load or be refused without harm, and a board that
// loaded must run and save again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Rand.h"
#include "game/Board.h"
#include "game/WinMintoryApp.h"
#include "platform/headless/HeadlessPlatform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Lumo;
    static WinMintoryApp* app = new WinMintoryApp(std::make_unique<HeadlessPlatform>());
    app->mGameType = Board::ACTION;
    app->mSkillLevel = 1;
    SeedRand(1);
    Board board(app);
    const std::vector<uint8_t> bytes(data, data + size);
    if (board.LoadFromBytes(bytes)) {
        for (int tick = 0; tick < 30; ++tick) {
            board.Update();
        }
        board.SaveToBytes();
    }
    return 0;
}
