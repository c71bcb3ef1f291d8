# The application shell's resources: the toolbar resource "Toolbar_1", the button bitmaps and the
# graying checkerboard, icons 100 to 102 and the help file DIDUV.HLP (:/help/DIDUV.HLP, used when
# no help file lies beside the program), all compiled into the shell library as Qt resources. The
# .ui forms in forms/ are compiled by the folders that use them (AUTOUIC_SEARCH_PATHS).
# make_shell_images.py draws the images.
file(GLOB shell_bitmaps RELATIVE ${CMAKE_CURRENT_LIST_DIR} CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/bitmaps/*.bmp)
file(GLOB shell_icons RELATIVE ${CMAKE_CURRENT_LIST_DIR} CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/icons/*.png)
qt_add_resources(shell "shell_resources" PREFIX "/" BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES toolbar/Toolbar_1.tbd help/DIDUV.HLP ${shell_bitmaps} ${shell_icons})

# The program tests start bin/diduv.
if(TARGET app_test)
  add_dependencies(app_test diduv)
endif()
