# Helpers that declare one library per engine or game folder and one test
# program per library. Sources are globbed so a new file needs no CMake edit.

# tinto_module(NAME DIRS dir... [DEPS target...])
# Builds a static library from the *.cpp files of the given folders (relative
# to the project root). A folder set without sources yet becomes an interface
# library, so dependants can link it before its first source lands.
function(tinto_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS M_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# tinto_tests(NAME DIRS dir... [DEPS target...])
# One GoogleTest program from the *.cpp files under tests/<dir>, registered
# with CTest under NAME. Nothing is declared while the folders hold no tests.
function(tinto_tests name)
  cmake_parse_arguments(T "" "" "DIRS;DEPS" ${ARGN})
  if(NOT TINTO_BUILD_TESTS)
    return()
  endif()
  set(sources)
  foreach(dir IN LISTS T_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    TINTO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TINTO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# tinto_bench(NAME SOURCES file... DEPS target...)
function(tinto_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT TINTO_BUILD_BENCH)
    return()
  endif()
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(bench_${name} PRIVATE TINTO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
