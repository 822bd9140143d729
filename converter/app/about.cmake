# The About box model and its tests (included by this folder's CMakeLists.txt).
target_sources(tonkari_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/about.cpp)

add_executable(about_test ${CMAKE_CURRENT_LIST_DIR}/about_test.cpp)
target_link_libraries(about_test PRIVATE tonkari_engine GTest::gtest_main)
gtest_discover_tests(about_test)
