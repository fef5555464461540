// SPDX-License-Identifier: MIT
// A deliberate upward include in angle brackets: the layer-order check must reject this tree.
#pragma once
#include <game/Board.h>
