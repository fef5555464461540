# SPDX-License-Identifier: MIT
# The board benchmark drives games with the test bot.
target_sources(bench_board PRIVATE ${CMAKE_SOURCE_DIR}/tests/game/AutoPlayer.cpp)
target_include_directories(bench_board PRIVATE ${CMAKE_SOURCE_DIR}/tests/game)
