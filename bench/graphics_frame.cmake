# SPDX-License-Identifier: MIT
# The reference libraries are linked into this benchmark only, never into the game.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_${name} PRIVATE PkgConfig::PIXMAN gif)
