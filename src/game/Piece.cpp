// SPDX-License-Identifier: MIT
#include "game/Piece.h"

namespace Lumo {

namespace {
int gLivePieces = 0; // main thread only, like the board itself
}

Piece::Piece() { ++gLivePieces; }

Piece::~Piece() { --gLivePieces; }

int Piece::LiveCount() { return gLivePieces; }

} // namespace Lumo
