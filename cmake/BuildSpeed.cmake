# What keeps the build fast (measured: most of a source's time went to
# reading headers, and a third to full debug information):
# - the sources of a target compile in unity batches, one translation unit
#   for several files, so that their headers are read once a batch; file-local
#   names must therefore be unique within a target;
# - RelWithDebInfo keeps line tables only (-g1: enough for backtraces and
#   sanitizer reports); PAVO_FULL_DEBUG_INFO, or a Debug build, gives all;
# - mold links when it is installed;
# - one precompiled header serves the program's libraries, one the tests
#   (cmake/Pavonel.cmake);
# - test sources, mostly test macros, are not optimised (the program they
#   test is): PAVO_TEST_OPTIMIZATION;
# - a test program's sources wait only for their own headers, not for the
#   libraries it links, so they compile beside the program's.
set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile the sources of each target in unity batches")
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16 CACHE STRING "Sources in one unity batch (0: all)")

option(PAVO_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds" OFF)
if(NOT PAVO_FULL_DEBUG_INFO)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

find_program(PAVO_MOLD mold)
if(PAVO_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

set(PAVO_TEST_OPTIMIZATION -O0 CACHE STRING "Optimisation of the test sources in optimised builds")
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
