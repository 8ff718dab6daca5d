# Writes the qv4cli manual page, qv4cli.1.gz, from the tool's own --help: help2man reads
# `qv4cli --help` and `--version`; every subcommand's --help is added as a section of
# its own, and qv4cli.h2m adds the exit status, files and examples.
# cmake -DQV4CLI=path/to/qv4cli -DHELP2MAN=help2man -DINCLUDE=qv4cli.h2m -DOUT=qv4cli.1.gz -P man_page.cmake
foreach(var QV4CLI HELP2MAN INCLUDE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "man_page.cmake: ${var} is not set")
  endif()
endforeach()

# The tool is run by its name from PATH, so that its usage lines say "qv4cli" and not
# the path of the build folder.
get_filename_component(tool_dir ${QV4CLI} DIRECTORY)
set(ENV{PATH} "${tool_dir}:$ENV{PATH}")

function(run_help out)
  execute_process(COMMAND qv4cli ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "qv4cli ${ARGN} --help failed (${status})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The subcommands, as the top-level help lists them (two-blank indented names after
# "Subcommands:").
run_help(top)
string(REGEX REPLACE ".*\nSubcommands:\n" "" listing "${top}")
string(REGEX MATCHALL "(^|\n)  [a-z][a-z0-9-]*" names "${listing}")
if(NOT names)
  message(FATAL_ERROR "man_page.cmake: no subcommands in qv4cli --help")
endif()

# A roff section with each subcommand's help as preformatted text.
set(section "[SUBCOMMANDS]\nEvery subcommand takes \\fB\\-\\-help\\fR.\n")
foreach(name ${names})
  string(STRIP "${name}" name)
  run_help(text ${name})
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(APPEND section ".SS ${name}\n.nf\n${text}.fi\n")
endforeach()
get_filename_component(out_dir ${OUT} DIRECTORY)
set(generated ${out_dir}/qv4cli-subcommands.h2m)
file(WRITE ${generated} "${section}")

string(REGEX REPLACE "\\.gz$" "" page ${OUT})
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=1 "--name=gas flow meter sizing without a window"
          --include=${generated} --include=${INCLUDE} --output=${page} qv4cli
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed (${status})")
endif()
# Compressed as Debian keeps manual pages; -n leaves the time out, so a rebuild gives the
# same bytes.
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed (${status})")
endif()
