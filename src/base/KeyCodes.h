// SPDX-License-Identifier: MIT
#pragma once

/// The key codes the window reports and the widgets receive (the desktop's virtual-key numbering:
/// letters and digits are their upper-case characters, 'A'..'Z' and '0'..'9').
namespace Lumo::Key {

inline constexpr int BACKSPACE = 8;
inline constexpr int TAB = 9;
inline constexpr int RETURN = 13;
inline constexpr int SHIFT = 16;
inline constexpr int CONTROL = 17;
inline constexpr int ESCAPE = 27;
inline constexpr int SPACE = 32;
inline constexpr int END = 35;
inline constexpr int HOME = 36;
inline constexpr int LEFT = 37;
inline constexpr int UP = 38;
inline constexpr int RIGHT = 39;
inline constexpr int DOWN = 40;
inline constexpr int F1 = 112;
inline constexpr int F11 = 122;

/// Whether code is one of the four arrow keys.
constexpr bool IsArrow(int code) { return code >= LEFT && code <= DOWN; }

} // namespace Lumo::Key
