# Our own targets build with warnings as errors; third-party headers come in as SYSTEM.
function(kiblo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Werror
    # g++ 12 reports these from inside libstdc++ at -O3 where nothing is wrong; they stay
    # warnings so a real one is still seen.
    -Wno-error=restrict -Wno-error=array-bounds -Wno-error=stringop-overflow -Wno-error=stringop-overread)
endfunction()

# kiblo_test(name sources... LIBS libs...) : one GoogleTest program, registered with CTest.
function(kiblo_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  kiblo_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# kiblo_test_modules(prefix LIBS libs...) : one test program per folder of the calling
# directory, <prefix>_<folder>_test from that folder's *.cpp; a folder adds itself once it
# has tests. Returns the programs made in KIBLO_TEST_MODULES.
function(kiblo_test_modules prefix)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  set(made)
  foreach(dir ${dirs})
    if(IS_DIRECTORY ${dir})
      get_filename_component(module ${dir} NAME)
      file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
      if(sources)
        kiblo_test(${prefix}_${module}_test SOURCES ${sources} LIBS ${M_LIBS})
        list(APPEND made ${prefix}_${module}_test)
      endif()
    endif()
  endforeach()
  set(KIBLO_TEST_MODULES ${made} PARENT_SCOPE)
endfunction()
