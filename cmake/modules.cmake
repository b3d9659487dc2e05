include(GoogleTest)

# qv_add_gtest(NAME TARGET [PER_CASE]) registers a test program with CTest as
# NAME, run from the source folder: whole, or with PER_CASE one CTest entry per
# test case (NAME.Suite.Case), listed when CTest starts, so a long suite spreads
# over the cores and every case can be run alone with -R.
function(qv_add_gtest name target)
  cmake_parse_arguments(T "PER_CASE" "" "" ${ARGN})
  if(T_PER_CASE)
    gtest_discover_tests(${target} TEST_PREFIX "${name}." WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                         DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  else()
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

# qv_module(NAME DEPS...) builds the sources of the current folder into the
# library qv_NAME and, when tests/<same path>/ exists, its tests into
# test_NAME registered with CTest.
function(qv_module name)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(qv_${name} STATIC ${sources})
  target_include_directories(qv_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(qv_${name} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY QV_MODULES qv_${name})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(test_dir ${CMAKE_SOURCE_DIR}/tests/${rel})
  if(QV_TESTS AND EXISTS ${test_dir})
    file(GLOB tests CONFIGURE_DEPENDS ${test_dir}/*.cpp)
    if(tests)
      add_executable(test_${name} ${tests})
      target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      target_link_libraries(test_${name} PRIVATE qv_${name} ${M_TEST_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
      target_compile_definitions(test_${name} PRIVATE QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      qv_add_gtest(${name} test_${name})
    endif()
  endif()
endfunction()
