# Run by `cmake --install`: installs the examples of data/examples with the
# installed paths filled in. CMakeLists.txt sets before it
#   realm_example_files    the examples' sources
#   realm_games_subdir     where the programs go, under the prefix
#   realm_examples_subdir  where the examples go, under the prefix
#   realm_fill_dir         a directory of the build for the filled-in copies
# @GAMES_DIR@ and @EXAMPLES_DIR@ become the full paths under the prefix of
# this install (CMAKE_INSTALL_PREFIX here is the one --prefix gives); the
# copies go through file(INSTALL), which adds DESTDIR and lists them in the
# install manifest.

cmake_path(ABSOLUTE_PATH realm_games_subdir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE realm_games_dir)
cmake_path(ABSOLUTE_PATH realm_examples_subdir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE realm_examples_dir)

# One folder of copies for each DESTDIR and prefix, so installs to several
# places at once never write over each other's; it goes once they are in.
string(MD5 realm_install_key "$ENV{DESTDIR}|${realm_examples_dir}")
set(realm_filled "${realm_fill_dir}/${realm_install_key}")
file(REMOVE_RECURSE "${realm_filled}")

foreach(realm_example IN LISTS realm_example_files)
  file(READ "${realm_example}" realm_text)
  string(REPLACE "@GAMES_DIR@" "${realm_games_dir}" realm_text "${realm_text}")
  string(REPLACE "@EXAMPLES_DIR@" "${realm_examples_dir}" realm_text "${realm_text}")
  cmake_path(GET realm_example FILENAME realm_name)
  file(WRITE "${realm_filled}/${realm_name}" "${realm_text}")
  # A script (it starts with #!) may be run where it is installed.
  string(SUBSTRING "${realm_text}" 0 2 realm_start)
  set(realm_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  if(realm_start STREQUAL "#!")
    list(APPEND realm_mode OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
  endif()
  file(INSTALL "${realm_filled}/${realm_name}" DESTINATION "${realm_examples_dir}" FILE_PERMISSIONS ${realm_mode})
endforeach()
file(REMOVE_RECURSE "${realm_filled}")
