# Runs the whole test program once with planted player ids and hand-over code and tracing on; fails
# when the run fails, when it traced nothing, or when a planted value shows in what it printed.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ORV_PLANT_SECRETS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${TESTS}
          # It asserts that tracing stays off.
          --gtest_filter=-MainLog.TraceOnlyWhenParameterIsExactlyTrue
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  string(LENGTH "${out}" n)
  math(EXPR from "${n} - 4000")
  if(from LESS 0)
    set(from 0)
  endif()
  string(SUBSTRING "${out}" ${from} -1 tail)
  message(FATAL_ERROR "the test program failed (${rc}):\n${tail}")
endif()
string(FIND "${out}" "trace: " at)
if(at EQUAL -1)
  message(FATAL_ERROR "the run traced nothing")
endif()
foreach(secret PLNTDq0x 987654321 PLANTEDhand0ver)
  string(FIND "${out}" "${secret}" at)
  if(NOT at EQUAL -1)
    math(EXPR from "${at} - 300")
    if(from LESS 0)
      set(from 0)
    endif()
    string(SUBSTRING "${out}" ${from} 600 around)
    message(FATAL_ERROR "${secret} shows in the output:\n${around}")
  endif()
endforeach()
