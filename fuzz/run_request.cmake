# SPDX-License-Identifier: MIT
# The score service's request parsing lives in its own library.
target_link_libraries(fuzz_run_request PRIVATE mintory_scores_core)
