# SPDX-License-Identifier: MIT
# Checks that every include under src/ points down the layer order or stays in its own folder, in each
# of its forms ("folder/...", <folder/...>, "../folder/..."), and that only src/platform includes the
# headers of the back-end libraries.
# Run: cmake -DSOURCE_DIR=<tree holding src/> -P tests/LayerOrder.cmake   (fails on a wrong include)

cmake_minimum_required(VERSION 3.25)

# Layers, lowest first, as "folder:rank". Folders of one rank (graphics, sound) may not include each other.
set(layers base:0 platform:1 graphics:2 sound:2 fonts:3 widgets:4 internet:5 framework:6 game:7)

# The calls back up that the design needs, each with its reason, as "src/<file> -> <folder>/<header>".
# None is needed now: what a lower layer wants from the application is an interface of its own
# (ImageRegistry, FontHost, WidgetHost) that the application implements.
set(allowed_upward)

# Headers of the back-end libraries (and the sockets), which only the platform layer may include.
set(backend_headers "^SDL" "^ft2build\\.h$" "^freetype/" "^fontconfig/" "^libopenmpt/" "^vorbis/" "^ogg/"
                    "^mpg123\\.h$" "^curl/" "^sys/socket\\.h$" "^netdb\\.h$" "^netinet/" "^arpa/")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<dir> -P LayerOrder.cmake")
endif()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
foreach(entry IN LISTS layers)
  string(REPLACE ":" ";" pair "${entry}")
  list(GET pair 0 folder)
  list(GET pair 1 rank)
  set(rank_of_${folder} ${rank})
endforeach()

set(violations "")
set(used_exceptions "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
foreach(file IN LISTS files)
  string(REGEX MATCH "^src/([a-z]+)/" _ "${file}")
  set(own "${CMAKE_MATCH_1}")
  if(NOT DEFINED rank_of_${own})
    list(APPEND violations "${file}: folder '${own}' has no place in the layer order")
    continue()
  endif()
  get_filename_component(file_dir "${SOURCE_DIR}/${file}" DIRECTORY)
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "include[ \t]*([<\"])([^>\"]+)[>\"]" _ "${line}")
    set(form "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")

    # A back-end header: whatever its form, only the platform layer sees it.
    set(backend FALSE)
    foreach(pattern IN LISTS backend_headers)
      if(name MATCHES "${pattern}")
        set(backend TRUE)
      endif()
    endforeach()
    if(backend)
      if(NOT own STREQUAL "platform")
        list(APPEND violations "${file} -> ${name}  (a back-end header: only src/platform may include it)")
      endif()
      continue()
    endif()

    # Which file of the tree the include reaches, as a path below src/: a quoted name is looked up beside
    # the including file first (so "../x/y.h" and "y.h" are relative), every other one under src/.
    set(target "")
    if(form STREQUAL "\"" AND (name MATCHES "^\\.\\.?/" OR EXISTS "${file_dir}/${name}"))
      get_filename_component(resolved "${file_dir}/${name}" ABSOLUTE)
      file(RELATIVE_PATH target "${SOURCE_DIR}/src" "${resolved}")
      if(target MATCHES "^\\.\\./")
        list(APPEND violations "${file} -> ${name}  (reaches outside src/)")
        continue()
      endif()
    elseif(name MATCHES "^[a-z]+/")
      set(target "${name}")
    else()
      continue()
    endif()
    string(REGEX MATCH "^([a-z]+)/" _ "${target}")
    set(other "${CMAKE_MATCH_1}")
    if(other STREQUAL own OR NOT DEFINED rank_of_${other})
      continue()
    endif()
    if(rank_of_${other} LESS rank_of_${own})
      continue()
    endif()
    set(key "${file} -> ${target}")
    if(key IN_LIST allowed_upward)
      list(APPEND used_exceptions "${key}")
      continue()
    endif()
    if(form STREQUAL "<")
      set(written "<${name}>")
    else()
      set(written "\"${name}\"")
    endif()
    list(APPEND violations "${file} -> ${target}  ('${own}' may not include '${other}', written ${written})")
  endforeach()
endforeach()

# An exception that nothing needs any more goes, so the list stays the truth.
foreach(key IN LISTS allowed_upward)
  if(NOT key IN_LIST used_exceptions)
    list(APPEND violations "${key}  (allowed, but no longer needed: remove the exception)")
  endif()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes that break the layer order:\n  ${text}\n"
                      "Move the shared piece down (often to src/base), give the lower layer an interface that "
                      "the upper one implements, or add an exception with its reason.")
endif()
list(LENGTH files count)
list(REMOVE_DUPLICATES used_exceptions)
list(LENGTH used_exceptions exceptions)
message(STATUS "Layer order holds: ${count} files, ${exceptions} allowed calls back up.")
