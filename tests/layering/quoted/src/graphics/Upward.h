// SPDX-License-Identifier: MIT
// A deliberate upward include in quotes: the layer-order check must reject this tree.
#pragma once
#include "game/Board.h"
