# SPDX-License-Identifier: MIT
# The check benchmark records its game with the score service tests' scripted player.
target_sources(bench_scores_check PRIVATE ${CMAKE_SOURCE_DIR}/tests/server/FinishedGame.cpp)
target_include_directories(bench_scores_check PRIVATE ${CMAKE_SOURCE_DIR}/tests/server)
# The check loads the game's content, which the generators write.
add_dependencies(bench_scores_check mintory_art soundgen_content)
# The checker process the service starts for each check.
add_dependencies(bench_scores_check mintory-scores)
