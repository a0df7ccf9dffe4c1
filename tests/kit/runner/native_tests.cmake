# The runner's parts that need no Windows (groups.txt, the tags, the XML
# report, the report's rows, the .wsb text, the command line, the saved
# state's records) and their tests, for the build machine's native tests:
#   include(<this file>)
#   target_sources(native_tests PRIVATE ${NUVELTO_KIT_RUNNER_TEST_SOURCES})
#   target_link_libraries(native_tests PRIVATE nuvelto_kit_runner_rules)
# The same sources build into kit_runner.exe (tests/kit/CMakeLists.txt).
set(NUVELTO_KIT_RUNNER_RULE_SOURCES
  arguments.cpp
  conditions.cpp
  group_list.cpp
  gtest_results.cpp
  report_text.cpp
  sandbox_config.cpp
  text_records.cpp
  xml_reader.cpp
)
list(TRANSFORM NUVELTO_KIT_RUNNER_RULE_SOURCES PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
if(NOT TARGET nuvelto_kit_runner_rules)
  add_library(nuvelto_kit_runner_rules STATIC ${NUVELTO_KIT_RUNNER_RULE_SOURCES})
  target_include_directories(nuvelto_kit_runner_rules PUBLIC "${CMAKE_CURRENT_LIST_DIR}/..")
endif()
file(GLOB NUVELTO_KIT_RUNNER_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/tests/*_test.cpp")
