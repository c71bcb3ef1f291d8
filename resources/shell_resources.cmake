# The application shell's resources: the toolbar resource "Toolbar_1", the button bitmaps and the
# graying checkerboard, icons 100 to 102 (all compiled into the shell library as Qt resources), and
# the help file DIDUV.HLP, which lives beside the program. The .ui forms in forms/ are compiled by
# the folders that use them (AUTOUIC_SEARCH_PATHS). make_shell_images.py draws the images.
file(GLOB shell_bitmaps RELATIVE ${CMAKE_CURRENT_LIST_DIR} CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/bitmaps/*.bmp)
file(GLOB shell_icons RELATIVE ${CMAKE_CURRENT_LIST_DIR} CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/icons/*.png)
qt_add_resources(shell "shell_resources" PREFIX "/" BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES toolbar/Toolbar_1.tbd ${shell_bitmaps} ${shell_icons})

set(diduv_help_out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/DIDUV.HLP)
add_custom_command(OUTPUT ${diduv_help_out}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/help/DIDUV.HLP
          ${diduv_help_out}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/help/DIDUV.HLP
  COMMENT "Copying the help file beside the program")
add_custom_target(diduv_help_file ALL DEPENDS ${diduv_help_out})
add_dependencies(diduv diduv_help_file)
foreach(test shell_test app_test)
  if(TARGET ${test})
    add_dependencies(${test} diduv_help_file diduv)
  endif()
endforeach()
