# The picture readers: the bitmap reader, the JPEG reader over libjpeg's 6b
# interface, and the pure helpers they share. Every project that builds them
# takes them from here: the program and its tests (CMakeLists.txt), the
# benchmarks (bench/, part of the MinGW build) and the fuzzers (tests/fuzz/,
# a clang project of its own with the sanitizers on every source). A reader
# source file that is added, split or renamed changes this list and nothing
# else.
#
#   nuvelto_add_readers(NAME LIBJPEG)
#       a static library NAME of the reader sources, with src/ as its public
#       include folder, linked to the libjpeg target LIBJPEG
include_guard(GLOBAL)

# Relative to src/.
set(NUVELTO_READER_SOURCES
  platform/bitmap_reader.cpp
  platform/jpeg_reader.cpp
  platform/errors.cpp
)

set(NUVELTO_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../src")
cmake_path(NORMAL_PATH NUVELTO_SOURCE_DIR)

function(nuvelto_add_readers name libjpeg)
  list(TRANSFORM NUVELTO_READER_SOURCES PREPEND "${NUVELTO_SOURCE_DIR}/" OUTPUT_VARIABLE _sources)
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC "${NUVELTO_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${libjpeg})
endfunction()
