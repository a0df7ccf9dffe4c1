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
# Besides, wine.<PREFIX>Rules runs the rules' tests (rule_tests.exe) there.
#
# Each entry is a GoogleTest suite name of wine_tests.exe (or a pattern with
# * and ?). It becomes the ctest test wine.<PREFIX><entry>, which runs the
# filter "<entry>.*" in a throw-away Wine prefix of its own. The test
# wine.<PREFIX>groups fails when a suite of wine_tests.exe is in no group, so
# a new suite needs its line here.
set(NUVELTO_WINE_GROUPS
  Environment
  PickerForm
  WindowCreation
  ControlTeardown
  PictureList
  SubfolderPictures
  ErrorBox
  ApplyButtons
  ComboBoxTyping
  StartSelection
  RegisteredValueTypes
  RegisteredPaths
  ConvertedCopies
  AnsiConversion
  VersionInfo
  PreviewFormats
  PreviewFailures
  PreviewFiles
  PreviewSoak
  PreviewReuse
  PreviewPixels
  PictureMemory
  BitmapSuite
  PictureKinds
  ComboBoxContract
  Wow64Views
  Wow64Start
  HighDpi
  SystemControls
  ListKeys
  ErrorCodes*
)
# Groups run with a folder that cannot be entered, without root's power to
# enter any folder (scripts/lib/wine/wine-group-denied.sh).
set(NUVELTO_WINE_GROUPS_DENIED
  AccessDenied
)
# Groups run with a Western ANSI code page (1252) instead of the Japanese one.
set(NUVELTO_WINE_GROUPS_WESTERN
  WesternCodePage
)
# Groups run with Windows' DLL search order (the program's folder first) for
# the DLL names a planted DLL takes in dll_planting_test.cpp, which checks
# that they are all here. Wine takes WINEDLLOVERRIDES from the environment a
# process starts with, not from the one its parent gives CreateProcessW.
set(NUVELTO_WINE_GROUPS_PLANTING
  DllPlanting
)
set(NUVELTO_WINE_PLANTED_NAMES comctl32,uxtheme,rsaenh,bcrypt,crypt32)
# Groups run on the release archive (NUVELTO_RELEASE_ARCHIVE), which the
# runner unpacks into the prefix first (wine-group.sh, NUVELTO_WINE_UNPACK).
set(NUVELTO_WINE_GROUPS_RELEASE
  Release
)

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

  add_test(NAME wine.${prefix}groups
    COMMAND bash "${_nuvelto_scripts}/wine-group.sh" --check-groups
            "${_nuvelto_wine_state}" "${_nuvelto_wine_exe}" ${NUVELTO_WINE_GROUPS} ${NUVELTO_WINE_GROUPS_WESTERN}
            ${NUVELTO_WINE_GROUPS_DENIED} ${NUVELTO_WINE_GROUPS_PLANTING} ${NUVELTO_WINE_GROUPS_RELEASE})
  set_tests_properties(wine.${prefix}groups PROPERTIES FIXTURES_REQUIRED ${_fixture})
  foreach(_group IN LISTS NUVELTO_WINE_GROUPS)
    _nuvelto_wine_group(wine.${prefix}${_group} ${_group} wine-group.sh)
    list(APPEND _groups wine.${prefix}${_group})
  endforeach()
  foreach(_group IN LISTS NUVELTO_WINE_GROUPS_WESTERN)
    _nuvelto_wine_group(wine.${prefix}${_group} ${_group} wine-group.sh NUVELTO_WINE_LANG=C.UTF-8)
    list(APPEND _groups wine.${prefix}${_group})
  endforeach()
  foreach(_group IN LISTS NUVELTO_WINE_GROUPS_DENIED)
    _nuvelto_wine_group(wine.${prefix}${_group} ${_group} wine-group-denied.sh)
    list(APPEND _groups wine.${prefix}${_group})
  endforeach()
  foreach(_group IN LISTS NUVELTO_WINE_GROUPS_PLANTING)
    _nuvelto_wine_group(wine.${prefix}${_group} ${_group} wine-group.sh
                        "NUVELTO_WINE_DLLOVERRIDES=${NUVELTO_WINE_PLANTED_NAMES}=n,b")
    list(APPEND _groups wine.${prefix}${_group})
  endforeach()
  foreach(_group IN LISTS NUVELTO_WINE_GROUPS_RELEASE)
    _nuvelto_wine_group(wine.${prefix}${_group} ${_group} wine-group.sh "NUVELTO_WINE_UNPACK=${NUVELTO_RELEASE_ARCHIVE}")
    list(APPEND _groups wine.${prefix}${_group})
  endforeach()
  # The rules' tables, built for the configuration's architecture
  # (tests/native/rule_tests.cmake): every test of rule_tests.exe.
  add_test(NAME wine.${prefix}Rules
    COMMAND bash "${_nuvelto_scripts}/wine-group.sh" "${_nuvelto_wine_state}" "${win_build}/tests/wine/rule_tests.exe" "*")
  set_tests_properties(wine.${prefix}Rules PROPERTIES ENVIRONMENT "${_nuvelto_wine_environment}")
  list(APPEND _groups wine.${prefix}Rules)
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
