# SPDX-License-Identifier: MIT
# Checks that every #include "folder/..." under src/ points down the layer order or stays in its own folder.
# Run: cmake -DSOURCE_DIR=<tree holding src/> -P tests/LayerOrder.cmake   (fails on an upward include)

cmake_minimum_required(VERSION 3.25)

# Layers, lowest first, as "folder:rank". Folders of one rank (graphics, sound) may not include each other.
set(layers base:0 platform:1 graphics:2 sound:2 fonts:3 widgets:4 internet:5 framework:6 game:7)

# The calls back up that the design needs, each with its reason. Keep this list short.
set(allowed_upward
  # The drawing context holds a font and hands text to it; fonts draw through the context.
  "src/graphics/Graphics.cpp -> fonts/Font.h"
  # Images register in the application's set of live images, so a display change can rebuild them.
  "src/graphics/MemoryImage.cpp -> framework/LumoApp.h"
  # The display reads the window and the screen mode from the application it belongs to.
  "src/graphics/DDInterface.cpp -> framework/LumoApp.h"
  # Font descriptors load their images through the application's image loader and report errors by popup.
  "src/fonts/FontData.cpp -> framework/LumoApp.h"
  # Widgets set the application's cursor, play its sounds and open its links.
  "src/widgets/Widget.cpp -> framework/LumoApp.h"
  "src/widgets/WidgetManager.cpp -> framework/LumoApp.h"
  "src/widgets/Dialog.cpp -> framework/LumoApp.h"
  "src/widgets/Slider.cpp -> framework/LumoApp.h"
  # The edit box also uses the application's clipboard.
  "src/widgets/EditWidget.cpp -> framework/LumoApp.h"
  # The update-check dialog watches the application's internet manager and opens its answer as an
  # application dialog.
  "src/internet/UpdateCheckDialog.cpp -> framework/LumoApp.h")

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
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"(([a-z]+)/[^\"]+)\"" _ "${line}")
    set(target "${CMAKE_MATCH_1}")
    set(other "${CMAKE_MATCH_2}")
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
    list(APPEND violations "${key}  ('${own}' may not include '${other}')")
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
  message(FATAL_ERROR "Includes that run up the layer order:\n  ${text}\n"
                      "Move the shared piece down (often to src/base), or add an exception with its reason.")
endif()
list(LENGTH files count)
list(REMOVE_DUPLICATES used_exceptions)
list(LENGTH used_exceptions exceptions)
message(STATUS "Layer order holds: ${count} files, ${exceptions} allowed calls back up.")
