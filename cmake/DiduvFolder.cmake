# diduv_folder(NAME <lib> [QT] [DEPS <libs...>] [TEST_DEPS <libs...>] [TEST_KIT <kit>|none])
#
# Builds every *.cpp of the calling folder except *_test.cpp, *_test_main.cpp, *test_util.cpp and
# *_main.cpp into the static library <lib>, and every *_test.cpp (with the folder's
# *_test_main.cpp and *test_util.cpp, when there are any) into the one test executable
# <lib>_test, registered with CTest (when the tests are built: DIDUV_TESTS). Sources are found by glob so that a new file joins the build
# without editing this list. DEPS names the folders below this one, and only those: the layer
# check (scripts/check_layers.py) holds the includes to the same rule.
#
# A QT folder links Qt Widgets and PrintSupport, finds its .ui forms in resources/forms, and its
# tests link the Qt half of the test kit (testing_qt) and run on the offscreen platform, so `ctest`
# alone behaves as it does in CI. Every test executable links the test kit (testing/); TEST_KIT
# names a smaller part of it for a folder below the database (testing_storage, whose tests link
# nothing above storage), or none.
function(diduv_folder)
  cmake_parse_arguments(F "QT" "NAME;TEST_KIT" "DEPS;TEST_DEPS" ${ARGN})
  if(NOT F_TEST_KIT)
    set(F_TEST_KIT testing)
  elseif(F_TEST_KIT STREQUAL "none")
    set(F_TEST_KIT "")
  endif()
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(lib_sources "")
  set(test_sources "")
  foreach(src ${all_sources})
    if(src MATCHES "_test\\.cpp$" OR src MATCHES "_test_main\\.cpp$" OR src MATCHES "test_util\\.cpp$")
      list(APPEND test_sources ${src})
    elseif(NOT src MATCHES "_main\\.cpp$")
      list(APPEND lib_sources ${src})
    endif()
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT lib_sources AND NOT headers)
    return()  # a folder made ready for code that has none yet
  endif()
  add_library(${F_NAME} STATIC ${lib_sources} ${headers})
  # Headers are named from the root ("storage/engine.h"), so the root is the include directory;
  # which folders a library may reach is what it links, below.
  target_include_directories(${F_NAME} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  # A folder made ready but still without code has no library yet.
  set(deps "")
  foreach(dep ${F_DEPS})
    if(TARGET ${dep})
      list(APPEND deps ${dep})
    endif()
  endforeach()
  target_link_libraries(${F_NAME} PUBLIC ${deps})
  if(F_QT)
    target_link_libraries(${F_NAME} PUBLIC Qt6::Widgets Qt6::PrintSupport)
    set_property(TARGET ${F_NAME} PROPERTY AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/resources/forms)
  else()
    set_property(TARGET ${F_NAME} PROPERTY AUTOMOC OFF)
    set_property(TARGET ${F_NAME} PROPERTY AUTOUIC OFF)
    set_property(TARGET ${F_NAME} PROPERTY AUTORCC OFF)
  endif()
  if(test_sources AND diduv_build_tests)
    add_executable(${F_NAME}_test ${test_sources})
    target_link_libraries(${F_NAME}_test PRIVATE ${F_NAME} ${F_TEST_DEPS} ${F_TEST_KIT}
                          GTest::gtest GTest::gmock)
    if(NOT test_sources MATCHES "_test_main\\.cpp")
      target_link_libraries(${F_NAME}_test PRIVATE GTest::gtest_main)
    endif()
    if(F_QT)
      target_link_libraries(${F_NAME}_test PRIVATE testing_qt Qt6::Test)
      set_property(TARGET ${F_NAME}_test PROPERTY AUTOUIC_SEARCH_PATHS
                   ${CMAKE_SOURCE_DIR}/resources/forms)
    else()
      set_property(TARGET ${F_NAME}_test PROPERTY AUTOMOC OFF)
      set_property(TARGET ${F_NAME}_test PROPERTY AUTOUIC OFF)
    endif()
    # DIDUV_SOURCE_DIR comes with the test kit.
    target_compile_definitions(${F_NAME}_test PRIVATE
      DIDUV_TESTDATA="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
    add_test(NAME ${F_NAME}_test COMMAND ${F_NAME}_test)
    # Qt's runtime directory is the build tree's (diduv_test_runtime_dir), not one Qt would make
    # in the temporary directory.
    set_tests_properties(${F_NAME}_test PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;XDG_RUNTIME_DIR=${diduv_test_runtime_dir}"
      TIMEOUT 900)
  endif()
endfunction()
