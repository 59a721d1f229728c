# The project's one sanitizer build: clang with AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer coverage. It serves the fuzz
# targets of tests/fuzz/ and sanitizer runs of the test programs.
#   cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPAVO_SANITIZE=ON
option(PAVO_SANITIZE "Build with ASan, UBSan and libFuzzer coverage (clang only)" OFF)

if(PAVO_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PAVO_SANITIZE needs clang: configure with "
                        "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Any undefined behaviour aborts, so the fuzzer and ctest both see it.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=address,undefined)
endif()

# A libFuzzer program (sources, then libraries): only in the sanitizer build.
function(pavo_add_fuzz_target name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  pavo_warnings(${name})
endfunction()
