# The runs read the keys their X server holds with Xlib (integration/held_keys.h).
if(TARGET PkgConfig::X11)
  target_link_libraries(tests_integration PRIVATE PkgConfig::X11)
  target_compile_definitions(tests_integration PRIVATE KORVELIN_HAVE_X11=1)
endif()
