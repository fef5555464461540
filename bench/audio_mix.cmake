# SPDX-License-Identifier: MIT
# The busy-game mix runs the whole game headless with its generated content.
target_include_directories(bench_audio_mix PRIVATE ${CMAKE_SOURCE_DIR}/tests/game)
find_package(PkgConfig REQUIRED)
target_link_libraries(bench_audio_mix PRIVATE PkgConfig::PNG)
add_dependencies(bench_audio_mix soundgen_content mintory_art)
