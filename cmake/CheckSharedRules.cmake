# cmake -DROOT=<source tree> -P CheckSharedRules.cmake
#
# Fails when the command line (cli/) and the desktop program (ui/) stop sharing a rule they
# both need. Each such rule is a core function, and both front ends must call it; a front end
# that writes its own copy gives a different answer sooner or later (the viewer once compared
# paths by their spelling where the command compared files, and replaced a storyboard opened
# through a link). The second table lists the shapes a copy takes, found outside comments in
# either folder. The last two checks keep the making of folders to MakeFolders in the core and
# strerror, whose buffer threads may share, out of the tree.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckSharedRules.cmake")
endif()

# Core functions that cli/ and ui/ must both call.
set(shared_calls
  SameFile          # whether an output would replace its own input
  Counted           # "3 storyboards"
  reportColours     # what became of a storyboard's colours in a unit file
  exportUnitAction  # a storyboard (or frames) as one action of a unit, its rows as directions
  anchorFor         # where the unit stands on its tile
  roleRulesFor      # what rendered frames are read with, and which choices cannot be taken
  readReferencePalette
  ConvertedOutputFor) # where a converted file goes when the user did not name it

# A rule written out by hand, as "core function => regular expression".
set(copies
  "SameFile (image/FileIdentity.h) => filesystem::equivalent|(absolute|canonical)FilePath\\(\\) *[!=]="
  "Counted (image/CountedNoun.h) => [!=]= *1 *\\? *\"s?\" *: *\"s?\""
  "MakeFolders (image/WriteFailure.h) => create_directories|mkpath|mkdir"
  "reportColours (unit/ColourReport.h) => colours do not fit|reduced to the nearest|palette are kept")

# The lines of `file` as code: comments after // and lines that continue a block comment are
# left out, so that a sentence about a rule does not count as a copy of it.
function(code_lines file result)
  file(STRINGS ${file} lines)
  set(code "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(\\*|/\\*)")
      continue()
    endif()
    string(REGEX REPLACE "//.*$" "" line "${line}")
    string(REPLACE ";" "," line "${line}")
    list(APPEND code "${line}")
  endforeach()
  set(${result} "${code}" PARENT_SCOPE)
endfunction()

set(problems 0)
foreach(front cli ui)
  file(GLOB_RECURSE sources_${front} ${ROOT}/${front}/*.h ${ROOT}/${front}/*.cpp)
  if(NOT sources_${front})
    message(FATAL_ERROR "no source files under ${ROOT}/${front}")
  endif()
  set(text_${front} "")
  foreach(source IN LISTS sources_${front})
    code_lines(${source} code)
    file(RELATIVE_PATH shown ${ROOT} ${source})
    foreach(line IN LISTS code)
      foreach(copy IN LISTS copies)
        string(FIND "${copy}" " => " arrow)
        string(SUBSTRING "${copy}" 0 ${arrow} rule)
        math(EXPR from "${arrow} + 4")
        string(SUBSTRING "${copy}" ${from} -1 pattern)
        if(line MATCHES "${pattern}")
          message("${shown}: writes its own copy of what ${rule} decides: ${line}")
          math(EXPR problems "${problems} + 1")
        endif()
      endforeach()
    endforeach()
    string(APPEND text_${front} "${code}\n")
  endforeach()
endforeach()

foreach(call IN LISTS shared_calls)
  foreach(front cli ui)
    if(NOT text_${front} MATCHES "(^|[^A-Za-z0-9_])${call}[ \t]*\\(")
      message("${front}/ does not call ${call}, the core function both front ends use for its rule")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

# Counts in `problems` every code line of `sources` that matches `pattern`, saying `says`;
# files whose path from the root matches `spared` are left out.
function(forbid sources spared pattern says)
  set(found ${problems})
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown ${ROOT} ${source})
    if(shown MATCHES "${spared}")
      continue()
    endif()
    code_lines(${source} code)
    foreach(line IN LISTS code)
      if(line MATCHES "${pattern}")
        message("${shown}: ${says}: ${line}")
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
  endforeach()
  set(problems ${found} PARENT_SCOPE)
endfunction()

# Every folder a save needs is made by MakeFolders, which names a file in the way; the core makes
# none by any other call.
set(core_sources "")
foreach(layer image storyboard formation converters unit platform)
  file(GLOB_RECURSE sources ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  list(APPEND core_sources ${sources})
endforeach()
forbid("${core_sources}" "^image/WriteFailure.cpp$" "create_director(y|ies)|[^A-Za-z_]mkdir[ \t]*\\("
  "makes a folder without MakeFolders (image/WriteFailure.h)")

# strerror may hand every thread one buffer; SystemReason (image/WriteFailure.h) is the one
# way to the system's text, through the reentrant forms. Build folders hold what others wrote;
# the trees of tests/layers/ are this check's own cases.
file(GLOB_RECURSE everything ${ROOT}/*.h ${ROOT}/*.cpp ${ROOT}/*.c)
forbid("${everything}" "^(build[^/]*|tests/layers)/" "(^|[^A-Za-z0-9_])strerror[ \t]*\\("
  "calls strerror, which threads may share one buffer of")

if(problems GREATER 0)
  message(FATAL_ERROR "${problems} rule(s) of the front ends are not the core's")
endif()
message("cli/ and ui/ call the core for every shared rule, folders are made by MakeFolders, and nothing calls strerror")
