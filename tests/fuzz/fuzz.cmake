# The fuzzers as tests of the native build: each target runs for a short,
# bounded time through scripts/fuzz.sh, which builds what is missing first
# (the sanitized libjpeg once, about three minutes) and fails on a finding.
# Longer runs: see scripts/fuzz.sh.
set(NUVELTO_FUZZ_SECONDS 20 CACHE STRING "seconds per fuzz target in the test run")

set(_nuvelto_fuzz_script "${CMAKE_CURRENT_LIST_DIR}/../../scripts/fuzz.sh")
cmake_path(NORMAL_PATH _nuvelto_fuzz_script)
include("${CMAKE_CURRENT_LIST_DIR}/targets.cmake")  # NUVELTO_FUZZ_TARGETS, from targets.txt
foreach(_target IN LISTS NUVELTO_FUZZ_TARGETS)
  add_test(NAME fuzz.${_target}
    COMMAND bash "${_nuvelto_fuzz_script}" ${NUVELTO_FUZZ_SECONDS} ${_target})
  set_tests_properties(fuzz.${_target} PROPERTIES
    TIMEOUT 900
    LABELS fuzz)
endforeach()
