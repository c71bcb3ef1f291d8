# The seed files of the malt and style lists, ZYMSMALT.SDF and ZYMSAHA.SDF, copied beside the
# program so that the first start in that directory fills the reference tables from them.
# make_seed_files.py writes them.
set(diduv_seed_outputs "")
foreach(seed ZYMSMALT.SDF ZYMSAHA.SDF)
  add_custom_command(OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${seed}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/${seed}
            ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${seed}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${seed}
    COMMENT "Copying ${seed} beside the program")
  list(APPEND diduv_seed_outputs ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${seed})
endforeach()
add_custom_target(diduv_seed_files ALL DEPENDS ${diduv_seed_outputs})
if(TARGET diduv)
  add_dependencies(diduv diduv_seed_files)
endif()
