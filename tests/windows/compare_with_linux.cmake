# Runs the export ("Eksport danych na WWW", hot key E) on the Windows
# development host with shoplink.dll under Wine and on the Linux development
# host with libshoplink.so, each in an installation it made itself, and
# compares what the two runs leave behind (run_comparison):
#
#   cmake -DWINE=... -DPREFIX=... -DWORK_DIR=... -DLINUX_DEVHOST=... -DWINDOWS_DEVHOST=...
#         -DCOMPARE=<run_comparison> -DCREATE="create-demo" -DPROFILE=<n> -DTODAY=<YYYY-MM-DD>
#         [-DSETTINGS_FILE=<ini>] -P compare_with_linux.cmake
#
# 1. `CREATE shop` on both sides: the two fresh installations must be equal
#    file for file.
# 2. [Sklep] Profil=PROFILE in each shop's EWIKLO.INI. With SETTINGS_FILE the
#    profile sends its document: the shop settings in that file point the
#    upload at a closed port on the loopback interface, so the upload fails at
#    once on both sides, after the document is written, and nothing leaves the
#    machine.
# 3. `devhost --root shop --transcript transcript.jsonl --today TODAY
#    --answer no menu E` on both sides (the Linux host skips the plug-in's
#    pauses).
# 4. The installations after the run must be equal file for file, data.xml
#    after turning the Windows text mode's CR LF into LF; the transcripts
#    (without the pauses that only the Linux host sees) and the printed
#    output must be equal too.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/wine_environment.cmake)

# The Windows side's folder name is two characters shorter, so that its full
# path under Wine ("Z:\..." for "/...") is exactly as long as the Linux one:
# the plug-in keeps paths in buffers of fixed capacity (the local settings
# file's path holds 103 characters) and must cut them alike on both sides.
set(linux_dir ${WORK_DIR}/linux)
set(windows_dir ${WORK_DIR}/win)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${linux_dir} ${windows_dir})
separate_arguments(create UNIX_COMMAND "${CREATE}")

# run(<side> <what> <command...>): runs the command in the side's folder with
# nothing on its standard input; its output goes to <what>.txt there.
function(run side what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${${side}_dir} INPUT_FILE /dev/null
                  OUTPUT_FILE ${${side}_dir}/${what}.txt ERROR_VARIABLE errors RESULT_VARIABLE status
                  TIMEOUT 100)
  if(NOT status STREQUAL "0")
    file(READ ${${side}_dir}/${what}.txt output)
    message(FATAL_ERROR "${side} ${what}: exit status ${status}\n${output}${errors}")
  endif()
  if(errors)
    message("${side} ${what}: ${errors}")
  endif()
endfunction()

function(compare)
  execute_process(COMMAND ${COMPARE} ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(comparison_failed TRUE PARENT_SCOPE)
  endif()
endfunction()

run(linux create ${LINUX_DEVHOST} ${create} shop)
run(windows create ${WINE} ${WINDOWS_DEVHOST} ${create} shop)
set(comparison_failed FALSE)
compare(tree ${linux_dir}/shop ${windows_dir}/shop)
if(comparison_failed)
  message(FATAL_ERROR "the installations the two hosts made differ")
endif()

foreach(side linux windows)
  execute_process(COMMAND ${COMPARE} configure ${${side}_dir}/shop ${PROFILE} ${SETTINGS_FILE}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${side} installation cannot be configured")
  endif()
endforeach()

set(menu_args --root shop --transcript transcript.jsonl --today ${TODAY} --answer no menu E)
run(linux export ${LINUX_DEVHOST} --pause-scale 0 ${menu_args})
run(windows export ${WINE} ${WINDOWS_DEVHOST} ${menu_args})

compare(tree ${linux_dir}/shop ${windows_dir}/shop data.xml)
compare(transcript ${linux_dir}/transcript.jsonl ${windows_dir}/transcript.jsonl)
compare(output ${linux_dir}/export.txt ${windows_dir}/export.txt)
if(NOT EXISTS ${linux_dir}/shop/local/EWIKLOLOCAL.INI)
  message(WARNING "the installation's path is too long for the plug-in's local settings file (103 characters): "
                  "its keys were neither read nor written")
endif()
if(comparison_failed)
  message(FATAL_ERROR "the Windows run differs from the Linux run (the files are in ${WORK_DIR})")
endif()
