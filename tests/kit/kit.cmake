# The kit of window tests, dist/nuvelto-tests-<release>.zip (scripts/kit.sh),
# run under Wine as a stranger's Windows runs it (scripts/lib/wine/wine-kit.sh):
#
#   nuvelto_kit_configuration(CONFIG PREFIX)
#     CONFIG   x64 (the x64 test programs in a 64-bit prefix), x86 (the x86
#              ones in a 32-bit prefix) or wow64 (the x86 ones in a 64-bit
#              prefix)
#     PREFIX   what the ctest names carry after "kit.": "" for x64, "x86."
#              and "wow64." for the others
#
# Its entries, in this order, in one fresh prefix made with Wine's defaults:
#   kit.<PREFIX>up, kit.<PREFIX>down   the prefix, the display, the unpacked kit
#   kit.<PREFIX>refusal         the runner and a test program, started without
#                               --throwaway, refuse and change nothing
#   kit.<PREFIX>self_contained  every group, through cmd and run-tests.cmd,
#                               each result as tests/kit/expected.txt has it
#                               for the configuration
# and for x64 only:
#   kit.restore                 a group that fails and one ended at its time
#                               limit, having changed the system: everything
#                               is as it was after each
#   kit.report                  the report's rows and facts, with every
#                               fallback forced that Windows alone takes
#   kit.sandbox                 the Windows Sandbox configuration that
#                               --sandbox writes for the unpacked kit
set(_nuvelto_kit_script "${CMAKE_CURRENT_LIST_DIR}/../../scripts/lib/wine/wine-kit.sh")
cmake_path(NORMAL_PATH _nuvelto_kit_script)
# The checks run with the python3 on the PATH, not the configured interpreter:
# the emulated PC runs kit.x86.* and kit.wow64.* with its own.
set(_nuvelto_kit_check "${CMAKE_CURRENT_LIST_DIR}/check_kit.py")

function(nuvelto_kit_configuration config prefix)
  set(_state "${CMAKE_BINARY_DIR}/kit-run-${config}")
  set(_fixture kit_prefix_${config})
  set(_set x64)
  if(NOT config STREQUAL "x64")
    set(_set x86)
  endif()
  set(_run bash "${_nuvelto_kit_script}" run "${_state}")
  add_test(NAME kit.${prefix}up COMMAND bash "${_nuvelto_kit_script}" up "${_state}")
  add_test(NAME kit.${prefix}down COMMAND bash "${_nuvelto_kit_script}" down "${_state}")
  set_tests_properties(kit.${prefix}up PROPERTIES FIXTURES_SETUP ${_fixture} TIMEOUT 600)
  set_tests_properties(kit.${prefix}down PROPERTIES FIXTURES_CLEANUP ${_fixture} TIMEOUT 120)
  add_test(NAME kit.${prefix}refusal COMMAND bash "${_nuvelto_kit_script}" refusal "${_state}")
  add_test(NAME kit.${prefix}self_contained
    COMMAND python3 "${_nuvelto_kit_check}" self-contained --config ${config}
            --expected "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/expected.txt" -- ${_run} all --arch ${_set})
  set(_tests kit.${prefix}refusal kit.${prefix}self_contained)
  if(config STREQUAL "x64")
    add_test(NAME kit.restore
      COMMAND python3 "${_nuvelto_kit_check}" restore -- bash "${_nuvelto_kit_script}" "${_state}")
    add_test(NAME kit.report
      COMMAND python3 "${_nuvelto_kit_check}" report -- ${_run} report --arch ${_set})
    add_test(NAME kit.sandbox
      COMMAND python3 "${_nuvelto_kit_check}" sandbox -- ${_run} sandbox)
    list(APPEND _tests kit.restore kit.report kit.sandbox)
  endif()
  set_tests_properties(${_tests} PROPERTIES FIXTURES_REQUIRED ${_fixture} TIMEOUT 3600
    ENVIRONMENT "NUVELTO_WINE_CONFIG=${config}" LABELS "kit;wine;wine-${config}")
  set_tests_properties(kit.${prefix}up kit.${prefix}down PROPERTIES ENVIRONMENT "NUVELTO_WINE_CONFIG=${config}")
  # One after the other, in the order above: they share the prefix.
  set(_previous)
  foreach(_test IN LISTS _tests)
    if(_previous)
      set_tests_properties(${_test} PROPERTIES DEPENDS ${_previous})
    endif()
    set(_previous ${_test})
  endforeach()
  set_tests_properties(kit.${prefix}up kit.${prefix}down ${_tests} PROPERTIES RESOURCE_LOCK nuvelto_wine)
  if(NOT config STREQUAL "x64")
    set_tests_properties(kit.${prefix}up kit.${prefix}down ${_tests} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()
