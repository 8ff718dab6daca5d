# Removes the files the last install from this build put in place, as its manifest lists
# them, and the folders of QV4's own left empty; then brings the desktop's databases up
# to date as the install does.
#   cmake -DMANIFEST=BUILD/install_manifest.txt -P uninstall.cmake
# (`cmake --build BUILD --target uninstall` runs it.)
include(${CMAKE_CURRENT_LIST_DIR}/desktop_databases.cmake)
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "uninstall: ${MANIFEST} not found: nothing has been installed from this build")
endif()
file(STRINGS "${MANIFEST}" files)
set(own_folders "")
set(data_dir "")
foreach(file ${files})
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    file(REMOVE "${file}")
    message(STATUS "Removed ${file}")
  endif()
  # The folders named qv4 (and those inside them) are QV4's alone.
  get_filename_component(folder "${file}" DIRECTORY)
  while(folder MATCHES "/qv4(/|$)")
    list(APPEND own_folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
  if(file MATCHES "^(.*)/mime/packages/qv4.xml$")
    set(data_dir "${CMAKE_MATCH_1}")
  endif()
endforeach()

# The deepest first, so that a folder's empty subfolders are gone before it is looked at.
list(REMOVE_DUPLICATES own_folders)
list(SORT own_folders ORDER DESCENDING)
foreach(folder ${own_folders})
  # rmdir removes a folder only when it is empty.
  execute_process(COMMAND rmdir "${folder}" ERROR_QUIET)
endforeach()

if(data_dir)
  update_desktop_databases("${data_dir}")
endif()
