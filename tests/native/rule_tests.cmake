# The tests of the plain C++ rules: the sources and what they link, for the
# two programs that run them. The native build runs them on the build machine
# in milliseconds (native_tests, tests/native/CMakeLists.txt); each MinGW test
# build compiles the same tests for its architecture (rule_tests.exe,
# tests/wine/CMakeLists.txt), which ctest runs under Wine as the group Rules
# of every configuration, so that the x86 program's rules give the same
# results in 32-bit code, with its own compiler and x87 arithmetic.
set(NUVELTO_RULE_TEST_SOURCES
  command_line_test.cpp
  colour_option_test.cpp
  error_text_test.cpp
  errors_test.cpp
  layout_test.cpp
  picture_folder_rules_test.cpp
  selected_entry_test.cpp
  fit_test.cpp
  file_extension_test.cpp
  bitmap_reader_test.cpp
  jpeg_reader_test.cpp
  jpeg_scan_limit_test.cpp
  match_test.cpp
  picture_path_test.cpp
  converted_copy_rules_test.cpp
  file_listing_test.cpp
  picture_headers_test.cpp
  registry_rules_test.cpp
)
list(TRANSFORM NUVELTO_RULE_TEST_SOURCES PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
set(NUVELTO_RULE_TEST_LIBS
  nuvelto_shell_rules nuvelto_apply_rules nuvelto_catalogue_rules nuvelto_pictures_rules nuvelto_formats_rules nuvelto_system_rules
  nuvelto_test_files GTest::gtest_main)
