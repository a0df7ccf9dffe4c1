# The Wine test groups, run by the native build's ctest against the test
# programs that the MinGW builds make, in each configuration:
#
#   nuvelto_wine_configuration(CONFIG PREFIX WIN_BUILD)
#     CONFIG     x64 (the x64 program in a 64-bit prefix), x86 (the x86
#                program in a 32-bit prefix) or wow64 (the x86 program in a
#                64-bit prefix); scripts/lib/wine/wine-env.sh sets each up
#     PREFIX     what the ctest names carry after "wine.": "" for x64,
#                "x86." and "wow64." for the others
#     WIN_BUILD  the MinGW build holding tests/wine/wine_tests.exe for it
#
# The groups and the conditions each needs come from groups.txt, which the
# Windows kit's runner reads too. Each group <name> becomes the ctest test
# wine.<PREFIX><name>, which runs the filter "<name>.*" in a throw-away Wine
# prefix of its own, with the conditions made there:
#   cp1252      NUVELTO_WINE_LANG=C.UTF-8 (Wine's ANSI code page 1252)
#   denied      scripts/lib/wine/wine-group-denied.sh instead of wine-group.sh
#   planting    Windows' DLL search order (the program's folder first) for
#               NUVELTO_WINE_PLANTED_NAMES; Wine takes WINEDLLOVERRIDES from
#               the environment a process starts with, not from the one its
#               parent gives CreateProcessW
#   archive     the release archive (NUVELTO_RELEASE_ARCHIVE) unpacked into
#               the prefix first (wine-group.sh, NUVELTO_WINE_UNPACK)
#   rules       every test of rule_tests.exe instead of a suite
# cp932 and wine-setup need nothing here: every prefix has both. The test
# wine.<PREFIX>groups fails when a suite of wine_tests.exe is in no group.
set(NUVELTO_WINE_GROUP_LIST "${CMAKE_CURRENT_LIST_DIR}/groups.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${NUVELTO_WINE_GROUP_LIST}")
set(NUVELTO_WINE_PLANTED_NAMES comctl32,uxtheme,rsaenh,bcrypt,crypt32)
set(_nuvelto_known_conditions cp932 cp1252 denied planting archive wine-setup rules)

# Reads groups.txt into NUVELTO_WINE_GROUPS (every name) and
# NUVELTO_WINE_GROUP_<name as a C identifier> (its conditions); an unknown condition stops the
# configuration, so that a typo is never a group run without its condition.
function(_nuvelto_read_groups)
  file(STRINGS "${NUVELTO_WINE_GROUP_LIST}" _lines ENCODING UTF-8)
  set(_names)
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "#.*" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" _fields "${_line}")
    list(POP_FRONT _fields _name)
    foreach(_condition IN LISTS _fields)
      if(NOT _condition IN_LIST _nuvelto_known_conditions)
        message(FATAL_ERROR "${NUVELTO_WINE_GROUP_LIST}: group ${_name}: unknown condition \"${_condition}\"")
      endif()
    endforeach()
    list(APPEND _names "${_name}")
    string(MAKE_C_IDENTIFIER "${_name}" _key)
    set(NUVELTO_WINE_GROUP_${_key} "${_fields}" PARENT_SCOPE)
  endforeach()
  set(NUVELTO_WINE_GROUPS "${_names}" PARENT_SCOPE)
endfunction()
_nuvelto_read_groups()

set(_nuvelto_scripts "${CMAKE_CURRENT_LIST_DIR}/../../scripts/lib/wine")
cmake_path(NORMAL_PATH _nuvelto_scripts)

# One ctest entry a group: the group runner SCRIPT on the suite filter, with
# the environment given after it, if any.
function(_nuvelto_wine_group name group script)
  add_test(NAME ${name}
    COMMAND bash "${_nuvelto_scripts}/${script}" "${_nuvelto_wine_state}" "${_nuvelto_wine_exe}" "${group}.*")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_nuvelto_wine_environment};${ARGN}")
endfunction()

function(nuvelto_wine_configuration config prefix win_build)
  set(_nuvelto_wine_exe "${win_build}/tests/wine/wine_tests.exe")
  set(_nuvelto_wine_state "${CMAKE_BINARY_DIR}/wine-run-${config}")
  set(_nuvelto_wine_environment "NUVELTO_WINE_CONFIG=${config}")
  set(_fixture wine_env_${config})

  # One Xvfb and the template prefix for the whole run of the configuration.
  add_test(NAME wine.${prefix}env.up
    COMMAND bash "${_nuvelto_scripts}/wine-fixture.sh" up "${_nuvelto_wine_state}")
  add_test(NAME wine.${prefix}env.down
    COMMAND bash "${_nuvelto_scripts}/wine-fixture.sh" down "${_nuvelto_wine_state}")
  set_tests_properties(wine.${prefix}env.up PROPERTIES
    FIXTURES_SETUP ${_fixture} TIMEOUT 600)
  set_tests_properties(wine.${prefix}env.down PROPERTIES
    FIXTURES_CLEANUP ${_fixture} TIMEOUT 120)
  set(_tests wine.${prefix}env.up wine.${prefix}env.down wine.${prefix}groups)

  set(_suites)
  set(_groups)
  foreach(_group IN LISTS NUVELTO_WINE_GROUPS)
    string(MAKE_C_IDENTIFIER "${_group}" _key)
    set(_conditions "${NUVELTO_WINE_GROUP_${_key}}")
    set(_name wine.${prefix}${_group})
    if("rules" IN_LIST _conditions)
      # The rules' tables, built for the configuration's architecture
      # (tests/native/rule_tests.cmake).
      add_test(NAME ${_name}
        COMMAND bash "${_nuvelto_scripts}/wine-group.sh" "${_nuvelto_wine_state}" "${win_build}/tests/wine/rule_tests.exe" "*")
      set_tests_properties(${_name} PROPERTIES ENVIRONMENT "${_nuvelto_wine_environment}")
    else()
      list(APPEND _suites "${_group}")
      set(_script wine-group.sh)
      set(_environment)
      if("denied" IN_LIST _conditions)
        set(_script wine-group-denied.sh)
      endif()
      if("cp1252" IN_LIST _conditions)
        list(APPEND _environment NUVELTO_WINE_LANG=C.UTF-8)
      endif()
      if("planting" IN_LIST _conditions)
        list(APPEND _environment "NUVELTO_WINE_DLLOVERRIDES=${NUVELTO_WINE_PLANTED_NAMES}=n,b")
      endif()
      if("archive" IN_LIST _conditions)
        list(APPEND _environment "NUVELTO_WINE_UNPACK=${NUVELTO_RELEASE_ARCHIVE}")
      endif()
      _nuvelto_wine_group(${_name} ${_group} ${_script} ${_environment})
    endif()
    list(APPEND _groups ${_name})
  endforeach()
  add_test(NAME wine.${prefix}groups
    COMMAND bash "${_nuvelto_scripts}/wine-group.sh" --check-groups
            "${_nuvelto_wine_state}" "${_nuvelto_wine_exe}" ${_suites})
  set_tests_properties(wine.${prefix}groups PROPERTIES FIXTURES_REQUIRED ${_fixture})
  set_tests_properties(${_groups} PROPERTIES
    FIXTURES_REQUIRED ${_fixture}
    TIMEOUT 900
    LABELS "wine;wine-${config}")
  set_tests_properties(${_tests} PROPERTIES ENVIRONMENT "${_nuvelto_wine_environment}")
  # Every configuration shares the machine's two cores and the Wine set-up:
  # one test at a time.
  set_tests_properties(${_tests} ${_groups} PROPERTIES RESOURCE_LOCK nuvelto_wine)
  # The x86 program's configurations need 32-bit Wine: where the kernel runs
  # no i386 code, the scripts run nothing and exit 77 (skipped), saying why.
  if(NOT config STREQUAL "x64")
    set_tests_properties(${_tests} ${_groups} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()
