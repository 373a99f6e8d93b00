# vx4e_test(<name> SOURCES ... LIBS ... [UI] [TIMEOUT seconds])
# One test executable per folder under tests/, registered with CTest. UI tests run offscreen.
function(vx4e_test name)
  cmake_parse_arguments(T "UI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  # The tests' own code is compiled for a quick build, not for speed: it drives the
  # optimised libraries, and -Og halves its compile time against -O2.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-Og>)
  target_link_libraries(${name} PRIVATE ${T_LIBS} vx4e_test_support vx4e_test_midi_unlisted GTest::gtest GTest::gmock GTest::gtest_main)
  set(props "")
  if(T_UI)
    set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props} TIMEOUT ${T_TIMEOUT})
endfunction()
