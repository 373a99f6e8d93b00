# The fuzz build (fuzz/run.sh): every layer compiled for libFuzzer with the address and
# undefined-behaviour sanitizers; the first undefined behaviour stops the run. The window
# layers get the sanitizers but no coverage counters (coverage_ignore.txt).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "libFuzzer needs clang: -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
                    -fno-sanitize-recover=undefined
                    -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/coverage_ignore.txt)
add_link_options(-fsanitize=address,undefined)
# clang calls libatomic for the store's atomic multi-word values where g++ inlines them.
link_libraries(atomic)
# The data store's images get guard bytes between them for the targets to check.
add_compile_definitions(VX4E_IMAGE_GUARDS)
