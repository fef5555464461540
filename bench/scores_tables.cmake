# SPDX-License-Identifier: MIT
# The table benchmark runs the score service in process over a filled store; PostgreSQL is a private cluster
# started by the tests' script.
target_include_directories(bench_scores_tables PRIVATE ${CMAKE_SOURCE_DIR}/tests/server)
target_compile_definitions(bench_scores_tables PRIVATE
                           SCORES_CLUSTER_SCRIPT="${CMAKE_SOURCE_DIR}/tests/server/postgres_cluster.sh")
