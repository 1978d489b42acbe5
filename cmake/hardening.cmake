# Debian's hardening flags (what `dpkg-buildflags` gives with DEB_BUILD_MAINT_OPTIONS=hardening=+all) for
# the optimised builds, the Release build that the Debian package is made from among them. Fortified
# functions need optimisation, and the sanitizers bring checks of their own, so neither a Debug build nor a
# sanitizer build takes them. macOS has its own (the hardened runtime; ld64 has no -z options).
option(MARBLECK_HARDENING "Build the optimised configurations with Debian's hardening flags" ON)
# Whether the program is built as the package ships it; the package's checks need that.
set(MARBLECK_HARDENED OFF)
if(APPLE OR MARBLECK_FUZZ OR NOT MARBLECK_HARDENING)
  return()
endif()
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(MARBLECK_HARDENED ON)
endif()

set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_definitions($<${optimised}:_FORTIFY_SOURCE=2>)
add_compile_options(
  $<${optimised}:-fstack-protector-strong>
  $<${optimised}:-Wformat>
  $<${optimised}:-Werror=format-security>)
# Full RELRO: the relocations are resolved at start-up and their table made read-only.
add_link_options($<${optimised}:LINKER:-z,relro> $<${optimised}:LINKER:-z,now>)

# Position-independent executables, so the program's own code is placed at random too.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
