# The identity of Marbleck.app, read from the manifest so that the bundle, its signature and the program
# never disagree. Included by the program's build on macOS and by the packaging tests everywhere.
# Paths are normalised: Ninja takes two spellings of one file for two files.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH _marbleck_packaging)
set(_marbleck_manifest ${_marbleck_packaging}/manifest.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_marbleck_manifest})
file(READ ${_marbleck_manifest} _marbleck_manifest_json)
string(JSON _marbleck_identifier GET "${_marbleck_manifest_json}" identifier)
string(JSON _marbleck_product GET "${_marbleck_manifest_json}" product_name)
string(JSON _marbleck_version GET "${_marbleck_manifest_json}" version)

set(MARBLECK_BUNDLE_INFO_PLIST ${CMAKE_CURRENT_LIST_DIR}/Info.plist.in)
# The executable, and with it the bundle: Marbleck.app/Contents/MacOS/Marbleck.
set(MARBLECK_BUNDLE_EXECUTABLE ${_marbleck_product})
# Copied into Contents/Resources; the Info.plist names it without its extension.
set(MARBLECK_BUNDLE_ICON ${_marbleck_packaging}/icons/icon.icns)
# Target properties of the bundle, as name and value pairs; CMake puts them into the Info.plist template.
set(MARBLECK_BUNDLE_PROPERTIES
  MACOSX_BUNDLE_GUI_IDENTIFIER ${_marbleck_identifier}
  MACOSX_BUNDLE_BUNDLE_NAME ${_marbleck_product}
  MACOSX_BUNDLE_SHORT_VERSION_STRING ${_marbleck_version}
  MACOSX_BUNDLE_BUNDLE_VERSION ${_marbleck_version}
  MACOSX_BUNDLE_ICON_FILE icon)
