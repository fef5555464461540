# SPDX-License-Identifier: MIT
# The mixer benchmark plays the generated music module.
add_dependencies(bench_${name} soundgen_content)
