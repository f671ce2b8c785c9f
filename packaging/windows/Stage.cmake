# cmake -DSTAGE=<folder> -DFILES=<a;b;...> -DPLUGINS=<dll;...> -P Stage.cmake
#
# Copies what the installer carries into STAGE (programs and DLLs at the top, each Qt plugin
# in the folder Qt looks for it beside the program) and writes beside STAGE the two lists the
# installer script includes: the files to install and, deepest first, what to remove again,
# so the uninstaller deletes exactly what was installed and never a folder's other contents.
if(NOT STAGE)
  message(FATAL_ERROR "usage: cmake -DSTAGE=<folder> -DFILES=... -DPLUGINS=... -P Stage.cmake")
endif()
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
get_filename_component(lists ${STAGE} DIRECTORY)

set(install "SetOutPath \"$INSTDIR\"\n")
set(uninstall "")
foreach(file ${FILES})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "the installer needs ${file}, which is not there")
  endif()
  get_filename_component(name ${file} NAME)
  file(COPY ${file} DESTINATION ${STAGE})
  string(APPEND install "File \"${STAGE}/${name}\"\n")
  string(APPEND uninstall "Delete \"$INSTDIR\\${name}\"\n")
endforeach()
set(folders "")
foreach(plugin ${PLUGINS})
  # .../plugins/platforms/qwindows.dll goes to platforms\qwindows.dll
  get_filename_component(name ${plugin} NAME)
  get_filename_component(folder ${plugin} DIRECTORY)
  get_filename_component(folder ${folder} NAME)
  file(COPY ${plugin} DESTINATION ${STAGE}/${folder})
  string(APPEND install "SetOutPath \"$INSTDIR\\${folder}\"\nFile \"${STAGE}/${folder}/${name}\"\n")
  string(APPEND uninstall "Delete \"$INSTDIR\\${folder}\\${name}\"\n")
  list(APPEND folders ${folder})
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder ${folders})
  string(APPEND uninstall "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
string(APPEND install "SetOutPath \"$INSTDIR\"\n")
file(WRITE ${lists}/install-files.nsh "${install}")
file(WRITE ${lists}/uninstall-files.nsh "${uninstall}")
