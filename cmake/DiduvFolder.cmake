# diduv_folder(NAME <lib> [QT] [DEPS <libs...>] [TEST_DEPS <libs...>])
#
# Builds every *.cpp of the calling folder except *_test.cpp and *_main.cpp into the static
# library <lib>, and every *_test.cpp into the one test executable <lib>_test, registered with CTest.
# Sources are found by glob so that a new file joins the build without editing this list. Qt tests
# run on the offscreen platform, so `ctest` alone behaves as it does in CI.
function(diduv_folder)
  cmake_parse_arguments(F "QT" "NAME" "DEPS;TEST_DEPS" ${ARGN})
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
  add_library(${F_NAME} STATIC ${lib_sources} ${headers})
  target_link_libraries(${F_NAME} PUBLIC ${F_DEPS})
  if(F_QT)
    target_link_libraries(${F_NAME} PUBLIC Qt6::Widgets Qt6::PrintSupport)
  endif()
  if(test_sources)
    add_executable(${F_NAME}_test ${test_sources})
    target_link_libraries(${F_NAME}_test PRIVATE ${F_NAME} ${F_TEST_DEPS} GTest::gtest GTest::gmock)
    if(NOT test_sources MATCHES "_test_main\\.cpp")
      target_link_libraries(${F_NAME}_test PRIVATE GTest::gtest_main)
    endif()
    if(F_QT)
      target_link_libraries(${F_NAME}_test PRIVATE Qt6::Test)
    endif()
    target_compile_definitions(${F_NAME}_test PRIVATE
      DIDUV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" DIDUV_TESTDATA="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
    add_test(NAME ${F_NAME}_test COMMAND ${F_NAME}_test)
    set_tests_properties(${F_NAME}_test PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 900)
  endif()
endfunction()
