# The product's version and identifier, read from packaging/manifest.json, their one source. The program
# gets them from the asset generator and the packages from packaging/; the tests get them here, through
# the build, so that a new version is written in the manifest alone.
set(MARBLECK_MANIFEST ${CMAKE_SOURCE_DIR}/packaging/manifest.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MARBLECK_MANIFEST})
file(READ ${MARBLECK_MANIFEST} _marbleck_manifest_json)
string(JSON MARBLECK_VERSION GET "${_marbleck_manifest_json}" version)
string(JSON MARBLECK_IDENTIFIER GET "${_marbleck_manifest_json}" identifier)
# As compile definitions, for the unit tests that check what the program was built with.
set(MARBLECK_MANIFEST_DEFINITIONS MARBLECK_VERSION="${MARBLECK_VERSION}" MARBLECK_IDENTIFIER="${MARBLECK_IDENTIFIER}")
