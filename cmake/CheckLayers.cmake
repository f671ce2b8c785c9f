# cmake -DROOT=<source tree> -P CheckLayers.cmake
#
# Fails when a file includes a header of a layer it may not reach. Every header is included by
# its path from the project root, so the first folder of the path (two for ui/ and platform/native) names the layer.
# The table lists, for each layer, the layers its files may include; a layer always reaches
# itself. The core sits at the bottom and no file of it may know a GUI exists.

cmake_minimum_required(VERSION 3.25)

# platform/native sits below the image core: the file calls that differ between systems.
set(core platform/native image storyboard formation converters unit platform)
set(ui_base ${core} ui/services ui/widgets ui/dialogkit)

set(allowed_platform/native "")
set(allowed_image platform/native)
set(allowed_platform platform/native image)
set(allowed_storyboard platform/native image)
set(allowed_formation platform/native image storyboard)
set(allowed_converters platform/native image storyboard)
set(allowed_unit platform/native image storyboard)
set(allowed_cli ${core} generated)
set(allowed_ui/services ${core})
set(allowed_ui/widgets ${core} ui/services)
set(allowed_ui/dialogkit ${core} ui/services ui/widgets)
set(allowed_ui/singleunit ${ui_base})
set(allowed_ui/multifigure ${ui_base})
set(allowed_ui/converters ${ui_base})
set(allowed_ui/viewer ${ui_base})
set(allowed_ui/app ${ui_base} ui/singleunit ui/multifigure ui/converters ui/viewer generated)
set(allowed_tools platform/native image)
set(allowed_fuzz platform/native image)
set(layers platform/native image platform storyboard formation converters unit cli ui/services ui/widgets ui/dialogkit
  ui/singleunit ui/multifigure ui/converters ui/viewer ui/app tools fuzz)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayers.cmake")
endif()

# The layer a path from the project root belongs to, or "" for none in the table.
function(layer_of path result)
  string(REGEX MATCH "^(ui|platform)/[^/]+" two "${path}")
  string(REGEX MATCH "^[^/]+" one "${path}")
  if(two AND "${two}" IN_LIST layers)
    set(${result} "${two}" PARENT_SCOPE)
  elseif("${one}" IN_LIST layers OR "${one}" STREQUAL "generated" OR "${one}" STREQUAL "ui")
    set(${result} "${one}" PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

set(violations 0)
set(checked 0)
foreach(layer ${layers})
  if(NOT IS_DIRECTORY ${ROOT}/${layer})
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(source ${sources})
    layer_of("${source}" own)
    if(NOT "${own}" STREQUAL "${layer}")
      continue()  # a layer nested in this folder, checked as itself
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      layer_of("${header}" target)
      if("${target}" STREQUAL "${layer}" OR "${target}" IN_LIST allowed_${layer})
        continue()
      endif()
      if("${target}" STREQUAL "")
        message("${source}: \"${header}\" is not included by its path from the project root")
      else()
        message("${source}: ${layer} may not include ${target} (\"${header}\")")
      endif()
      math(EXPR violations "${violations} + 1")
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no source files under ${ROOT}")
endif()
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) run against the layers")
endif()
message("${checked} files, every include runs down the layers")
