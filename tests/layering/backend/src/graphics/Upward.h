// SPDX-License-Identifier: MIT
// A back-end library's header above the platform layer: the layer-order check must reject this tree.
#pragma once
#include <SDL.h>
