# Plays the whole game with the built-in player, from no saved keys, and compares its trace with
# tests/golden/autoplay-trace.txt: every scene load, step, tap, drop, key write and ad request with
# its time. Positions are not in it, so moving where things wait leaves it alone; renaming a step
# or changing when something happens does not. When such a change is meant, write the new trace
# with scripts/update-golden-trace and say why in the commit.
cmake_minimum_required(VERSION 3.25)
file(REMOVE ${PREFS})
execute_process(COMMAND ${BIN} --headless --autoplay --trace --prefs ${PREFS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay: exit ${rc}\nstderr:\n${err}")
endif()
file(READ ${GOLDEN} golden)
if(NOT out STREQUAL golden)
  set(actual ${CMAKE_CURRENT_BINARY_DIR}/autoplay-trace.actual.txt)
  file(WRITE ${actual} "${out}")
  execute_process(COMMAND diff -u ${GOLDEN} ${actual} OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "the autoplayed trace differs from ${GOLDEN} (this run: ${actual}); "
                      "if the change is meant, run scripts/update-golden-trace\n${difference}")
endif()
