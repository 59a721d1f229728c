# Runs the picture readers' digest test of PROGRAM twice, with two
# MALLOC_PERTURB_ values, and compares the digests the runs write in WORK.
file(MAKE_DIRECTORY ${WORK})
foreach(perturb 85 170)
  set(out ${WORK}/digest-${perturb}.txt)
  file(REMOVE ${out})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env MALLOC_PERTURB_=${perturb} PAVO_PICTURE_DIGEST=${out}
            ${PROGRAM} --gtest_filter=PictureReaders.EveryFixtureReadsTheSameWhateverTheHeapHeld
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${out})
    message(FATAL_ERROR "The run with MALLOC_PERTURB_=${perturb} failed:\n${log}")
  endif()
  file(STRINGS ${out} lines_${perturb})
endforeach()
if(NOT lines_85 STREQUAL lines_170)
  string(REPLACE ";" "\n" a "${lines_85}")
  string(REPLACE ";" "\n" b "${lines_170}")
  message(FATAL_ERROR "Pixels depend on what the heap held:\nMALLOC_PERTURB_=85:\n${a}\nMALLOC_PERTURB_=170:\n${b}")
endif()
list(LENGTH lines_85 n)
message(STATUS "${n} fixtures read alike")
