# Tests of `tonkari-convert player`, run on a copy of the program folder.
add_executable(player_command_test player_command_test.cpp)
target_link_libraries(player_command_test PRIVATE tonkari_engine GTest::gtest_main)
target_compile_definitions(player_command_test PRIVATE
  TONKARI_CONVERT="$<TARGET_FILE:tonkari-convert>" TONKARI_WORK_DIR="${TONKARI_WORK_DIR}")
add_dependencies(player_command_test tonkari-convert tonkari_asm vpack tonkari_build_script
  tonkari_notes_header tonkari_mixlist)
gtest_discover_tests(player_command_test)
