# The thread-checker build (-DVX4E_TSAN=ON, in its own build folder): every layer and test
# compiled with ThreadSanitizer. Qt and libjack are not built with it: tests/tsan.supp names
# their own frames, and platform/ui tells the checker about the hand-offs through Qt's queue.
add_compile_options(-g -O1 -fno-omit-frame-pointer -fsanitize=thread)
add_link_options(-fsanitize=thread)
add_compile_definitions(VX4E_TSAN)
