# The player dialog model and the player source it generates.
target_sources(tonkari_engine PRIVATE form2.cpp player_input.cpp player_source.cpp)
# Output files (source_file.cpp, the player build) are written through tivar's
# replacing file, shared with the work folder's tools.
target_link_libraries(tonkari_engine PUBLIC tivar)

add_executable(player_test player_source_test.cpp player_input_test.cpp form2_test.cpp)
target_link_libraries(player_test PRIVATE tonkari_engine GTest::gtest_main)
gtest_discover_tests(player_test)
target_compile_definitions(player_test PRIVATE
  TONKARI_WORK_DIR="${TONKARI_WORK_DIR}" TIFILES_CHECK="${TIFILES_CHECK}")
add_dependencies(player_test tonkari_asm vpack tonkari_build_script tonkari_notes_header tonkari_mixlist
  tifiles_check)
