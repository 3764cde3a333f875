# Read by cpack for each generator: only the binary package is laid out under /usr. The source
# package is the source tree as it is, so that `cmake -S` finds its CMakeLists.txt at the top.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
