# Runs the picture generator several times and checks that a seed fixes every output byte, whatever the
# thread count or picture range, and that another seed changes the pictures.
#   cmake -DGENERATOR=<assetgen-pictures> -DWORK=<scratch dir> -DSEED=<n> -P determinism.cmake
file(REMOVE_RECURSE ${WORK})

function(generate dir)
  execute_process(COMMAND ${GENERATOR} --out ${WORK}/${dir} ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "assetgen-pictures ${ARGN} failed: ${err}")
  endif()
endfunction()

function(same a b)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${a} ${b} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

math(EXPR OTHER_SEED "${SEED} + 1")
generate(full --seed ${SEED})
generate(single --seed ${SEED} --threads 1)
generate(part --seed ${SEED} --only 7-9)
generate(other --seed ${OTHER_SEED} --only 7-9)

set(files level/LevelPos.json)
foreach(id RANGE 1 60)
  list(APPEND files pic/1-${id}.jpg pic/1-${id}a.jpg)
endforeach()
foreach(f ${files})
  same(${WORK}/full/${f} ${WORK}/single/${f})
endforeach()

foreach(id 7 8 9)
  foreach(f pic/1-${id}.jpg pic/1-${id}a.jpg)
    same(${WORK}/full/${f} ${WORK}/part/${f})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/full/${f} ${WORK}/other/${f}
                    RESULT_VARIABLE rc)
    if(rc EQUAL 0)
      message(FATAL_ERROR "seeds ${SEED} and ${OTHER_SEED} give the same ${f}")
    endif()
  endforeach()
endforeach()
if(EXISTS ${WORK}/part/level/LevelPos.json OR EXISTS ${WORK}/part/pic/1-6.jpg OR EXISTS ${WORK}/part/pic/1-10.jpg)
  message(FATAL_ERROR "--only 7-9 wrote files outside its range")
endif()
file(REMOVE_RECURSE ${WORK})
