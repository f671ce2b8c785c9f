# What the Windows build adds: the application manifest, the runtime DLLs both programs need
# beside them, and, when cross-compiling, Wine to run the tests with.
if(NOT WIN32)
  return()
endif()

# mingw-w64's GCC 12 warns of an overlapping copy inside libstdc++ where a literal is prepended
# to a temporary string ("a" + std::string(...)), a known false alarm of that compiler (GCC bug
# 105329) that its Linux build does not raise.
add_compile_options(-Wno-restrict)

# The manifest gives the programs UTF-8 as their ANSI code page (arguments, the C library) and
# says which Windows versions they know. It is compiled once and linked into every program, the
# tests too, so that they all meet file names as the two programs do.
set(KORVANE_MANIFEST ${PROJECT_SOURCE_DIR}/resources/windows/korvane.manifest)
set(manifest_object ${PROJECT_BINARY_DIR}/generated/korvane-manifest.res.obj)
configure_file(${PROJECT_SOURCE_DIR}/resources/windows/korvane.rc.in ${PROJECT_BINARY_DIR}/generated/korvane.rc @ONLY)
execute_process(COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${PROJECT_BINARY_DIR}/generated/korvane.rc
                        -o ${manifest_object} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the application manifest could not be compiled (${CMAKE_RC_COMPILER})")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KORVANE_MANIFEST})
add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${manifest_object}>")

# The DLLs of the compiler's run time and of libpng, which both programs load; Qt's own are
# found by windeployqt-like rules in packaging/windows.
find_file(KORVANE_LIBSTDCXX_DLL libstdc++-6.dll PATHS /usr/lib/gcc/x86_64-w64-mingw32/12-posix NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(KORVANE_LIBGCC_DLL libgcc_s_seh-1.dll PATHS /usr/lib/gcc/x86_64-w64-mingw32/12-posix NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(KORVANE_WINPTHREAD_DLL libwinpthread-1.dll PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(KORVANE_ZLIB_DLL zlib1.dll PATHS /usr/x86_64-w64-mingw32/lib /usr/x86_64-w64-mingw32/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(KORVANE_PNG_DLL libpng16.dll PATHS ${KORVANE_WINDOWS_PREFIXES} PATH_SUFFIXES bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(KORVANE_RUNTIME_DLLS ${KORVANE_LIBSTDCXX_DLL} ${KORVANE_LIBGCC_DLL} ${KORVANE_WINPTHREAD_DLL}
  ${KORVANE_ZLIB_DLL} ${KORVANE_PNG_DLL})

if(CMAKE_CROSSCOMPILING)
  find_program(KORVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
  find_program(KORVANE_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine REQUIRED)
  set(KORVANE_WINEPREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
  # Wine's search path takes Windows paths; Z: is the root of the Linux file system.
  set(dll_folders)
  foreach(dll ${KORVANE_RUNTIME_DLLS})
    get_filename_component(folder ${dll} DIRECTORY)
    list(APPEND dll_folders ${folder})
  endforeach()
  foreach(prefix ${KORVANE_WINDOWS_PREFIXES})
    list(APPEND dll_folders ${prefix}/bin)
  endforeach()
  list(REMOVE_DUPLICATES dll_folders)
  set(KORVANE_WINEPATH)
  foreach(folder ${dll_folders})
    string(REPLACE "/" "\\" folder "Z:${folder}")
    list(APPEND KORVANE_WINEPATH "${folder}")
  endforeach()
  list(JOIN KORVANE_WINEPATH ";" KORVANE_WINEPATH)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  # Every program made from here on, tests included, runs through it.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
endif()

# Called once every program is defined: the desktop program gets no console window, and the
# installer target is added.
function(korvane_windows_programs)
  if(TARGET korvane)
    set_target_properties(korvane PROPERTIES WIN32_EXECUTABLE ON)
    add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/windows ${PROJECT_BINARY_DIR}/packaging/windows)
  endif()
endfunction()
