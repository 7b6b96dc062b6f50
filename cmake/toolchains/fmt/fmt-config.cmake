# fmt for cross builds. Debian's own fmt package files describe the host's 64-bit library
# and are refused by 32-bit targets; the project only uses fmt's header-only target, which
# needs nothing but the architecture-independent headers in /usr/include.
if(NOT TARGET fmt::fmt-header-only)
  add_library(fmt::fmt-header-only INTERFACE IMPORTED)
  set_target_properties(fmt::fmt-header-only PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES /usr/include
    INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
endif()
