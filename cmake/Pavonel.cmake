# Shared build rules: warnings, include root, precompiled headers and the
# one-test-program-per-folder convention.

function(pavo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Sources of a folder are globbed so that adding a file needs no CMake edit.
function(pavo_glob_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Test sources in optimised builds: see PAVO_TEST_OPTIMIZATION.
function(pavo_test_optimization target)
  target_compile_options(${target} PRIVATE
    $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:${PAVO_TEST_OPTIMIZATION}>)
endfunction()

# One test program per source folder: tests/<folder>/*.cpp, and those of its
# sub-folders (tests/text/rtf/ for text/rtf/), linked with the shared
# main that sets up an offscreen Qt application.
function(pavo_add_test_program name dir)
  if(NOT PAVO_BUILD_UNIT_TESTS)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/${dir}/*.h
                                   ${CMAKE_SOURCE_DIR}/tests/${dir}/*/*.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/${dir}/*/*.h)
  if(NOT srcs)
    return()
  endif()
  # The data folder's path lives in one generated source, not in a compile
  # definition: a definition holding the checkout's path would defeat the
  # compiler cache between checkouts.
  set(data_src ${CMAKE_CURRENT_BINARY_DIR}/${name}_data_dir.cpp)
  file(CONFIGURE OUTPUT ${data_src} CONTENT
    "namespace pavo_test { extern const char kTestDataDir[]; const char kTestDataDir[] = \"${CMAKE_SOURCE_DIR}/tests/data/${dir}\"; }\n")
  add_executable(${name} ${srcs} ${data_src})
  set_source_files_properties(${data_src} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_link_libraries(${name} PRIVATE ${ARGN} pavo_test_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_precompile_headers(${name} REUSE_FROM pavo_test_main)
  pavo_test_optimization(${name})
  pavo_warnings(${name})
  # A long program runs as several tests, each a share of its cases, so that
  # the suite is not as long as its longest program.
  set(shards 1)
  if(PAVO_TEST_SHARDS_${name})
    set(shards ${PAVO_TEST_SHARDS_${name}})
  endif()
  if(shards EQUAL 1)
    set(tests ${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
  else()
    set(tests)
    math(EXPR last "${shards} - 1")
    foreach(i RANGE ${last})
      math(EXPR n "${i} + 1")
      set(test ${name}_${n}of${shards})
      list(APPEND tests ${test})
      add_test(NAME ${test} COMMAND ${name})
      # The long ones start first.
      set_tests_properties(${test} PROPERTIES COST 1000 TIMEOUT 600 ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY PAVO_TESTS_OF_${name} ${tests})
endfunction()

# Adds to the environment of every test that runs the test program `name`
# (nothing when it was not built).
function(pavo_test_program_environment name)
  get_property(tests GLOBAL PROPERTY PAVO_TESTS_OF_${name})
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${ARGN})
  endforeach()
endfunction()

# A string table (platform/afx/StringTable.h) compiled into target: the
# text file becomes :/pavonel/strings/<target>.txt, found by LoadString.
function(pavo_add_string_table target file)
  get_filename_component(path ${file} ABSOLUTE)
  set_source_files_properties(${path} PROPERTIES QT_RESOURCE_ALIAS ${target}.txt)
  qt_add_resources(${target} "${target}_strings" PREFIX "/pavonel/strings" FILES ${path})
endfunction()

# Seals every test of the calling folder from the machine: a home and
# settings of their own, no print server (the printing lane starts its
# own, tests/gui/cups-lane.sh) and the fonts scripts/install-deps.sh installs
# with their packages' rules (tests/data/fonts.conf), whatever else the
# desktop has. Test programs and window scripts also make private ones for
# each run.
function(pavo_seal_tests)
  set(home ${CMAKE_BINARY_DIR}/test-home)
  file(MAKE_DIRECTORY ${home})
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "HOME=${home}" "XDG_CONFIG_HOME=${home}/config" "XDG_DATA_HOME=${home}/data"
      "XDG_CACHE_HOME=${home}/cache" "CUPS_SERVER=${home}/no-print-server"
      "FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/tests/data/fonts.conf")
  endforeach()
endfunction()
