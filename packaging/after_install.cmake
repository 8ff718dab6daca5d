# Runs at the end of an install, after QV4's files are in place. QV4_PROGRAMS names the
# installed programs and QV4_DATADIR the data folder, both under the prefix.
include(${CMAKE_CURRENT_LIST_DIR}/desktop_databases.cmake)
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

if(CMAKE_INSTALL_DO_STRIP AND QV4_STRIP)
  set(programs "")
  foreach(program ${QV4_PROGRAMS})
    list(APPEND programs "${root}/${program}")
  endforeach()
  execute_process(COMMAND ${QV4_STRIP} --remove-section=.comment --remove-section=.note ${programs}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()

if("$ENV{DESTDIR}" STREQUAL "")
  update_desktop_databases("${root}/${QV4_DATADIR}")
endif()
