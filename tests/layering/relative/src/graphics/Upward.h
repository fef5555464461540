// SPDX-License-Identifier: MIT
// A deliberate upward include by a relative path: the layer-order check must reject this tree.
#pragma once
#include "../game/Board.h"
