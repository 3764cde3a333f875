# The README tells players how many building types there are: the catalogue's count.
# Usage: cmake -DSOURCE_DIR=... -P check_building_count.cmake
file(STRINGS ${SOURCE_DIR}/model/catalogue.h count_line REGEX "constexpr int kBuildingCount = [0-9]+;")
string(REGEX REPLACE ".*= ([0-9]+).*" "\\1" count "${count_line}")
file(READ ${SOURCE_DIR}/README.md readme)
string(REGEX MATCH "build any of[ \n]+([0-9]+)[ \n]+building types" told "${readme}")
if(NOT told)
  message(FATAL_ERROR "README.md no longer says \"build any of N building types\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL count)
  message(FATAL_ERROR "README.md says ${CMAKE_MATCH_1} building types, the catalogue has ${count}")
endif()
