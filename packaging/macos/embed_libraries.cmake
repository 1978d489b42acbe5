# Run by `cmake --install` on macOS: copies the libraries that Marbleck.app links from outside the system
# (Homebrew's ICU and Brotli) into Contents/Frameworks and points every binary at those copies, so the
# bundle runs on a Mac without Homebrew. Fails when a reference outside the bundle and the system is left.
# Expects MARBLECK_BUNDLE, the installed .app, and MARBLECK_LIBRARY_DIRS, where its libraries are found.
include(BundleUtilities)

# Apple's layout keeps libraries in Contents/Frameworks, where codesign looks for nested code; by default
# BundleUtilities would put them beside the executable.
function(gp_item_default_embedded_path_override item default_embedded_path_var)
  set(${default_embedded_path_var} "@executable_path/../Frameworks" PARENT_SCOPE)
endfunction()

# Homebrew installs its libraries read-only, and the copies keep that mode: install_name_tool (and later
# codesign) must be able to write them.
set(BU_CHMOD_BUNDLE_ITEMS ON)
fixup_bundle("${MARBLECK_BUNDLE}" "" "${MARBLECK_LIBRARY_DIRS}")
