# The fuzz targets of targets.txt, the one list of them:
# NUVELTO_FUZZ_TARGETS (their names) and NUVELTO_FUZZ_LIBRARY_<name> (the
# library of the program's rules that each calls). Configured again when the
# list changes.
set(_nuvelto_fuzz_list "${CMAKE_CURRENT_LIST_DIR}/targets.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_nuvelto_fuzz_list}")
file(STRINGS "${_nuvelto_fuzz_list}" _nuvelto_fuzz_lines REGEX "^[a-z]")
set(NUVELTO_FUZZ_TARGETS "")
foreach(_line IN LISTS _nuvelto_fuzz_lines)
  if(NOT _line MATCHES "^([a-z_]+)[ \t]+([a-z_]+)[ \t]")
    message(FATAL_ERROR "${_nuvelto_fuzz_list}: '${_line}' is no line 'NAME LIBRARY WHAT'")
  endif()
  list(APPEND NUVELTO_FUZZ_TARGETS ${CMAKE_MATCH_1})
  set(NUVELTO_FUZZ_LIBRARY_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
