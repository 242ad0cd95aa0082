# One library per folder, and every arrow between them runs downward.
#
#   realm_library(NAME DIRS folder... DEPS library...)
#
# makes NAME from the .cpp files of its folders (picked up by glob, so a new
# file needs no edit), or an interface library when they hold none. A
# library may link only libraries made before it: they are the floors it
# stands on, and a link to one made later (upward, or sideways to a part
# that stands beside it) stops the configuration. realm_check_includes(),
# called once every library is made, holds the sources to the same rule: a
# file includes headers only from its own library's folders and from those
# of the libraries it stands on, directly or through another.

function(realm_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(reach ${name})
  foreach(dep IN LISTS ARG_DEPS)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${name} may not link ${dep}: a library links only libraries below it, made before it")
    endif()
    get_property(dep_reach GLOBAL PROPERTY REALM_REACH_${dep})
    list(APPEND reach ${dep_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY REALM_REACH_${name} ${reach})
  set_property(GLOBAL PROPERTY REALM_DIRS_${name} ${ARG_DIRS})
  set_property(GLOBAL APPEND PROPERTY REALM_LIBRARIES ${name})

  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    string(MAKE_C_IDENTIFIER "${dir}" key)
    set_property(GLOBAL PROPERTY REALM_OWNER_${key} ${name})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# An include names its header from src/ ("door/line/caller_line.hpp"); the
# folder before the file name says which library holds it.
function(realm_check_includes)
  get_property(libraries GLOBAL PROPERTY REALM_LIBRARIES)
  foreach(name IN LISTS libraries)
    get_property(dirs GLOBAL PROPERTY REALM_DIRS_${name})
    get_property(reach GLOBAL PROPERTY REALM_REACH_${name})
    foreach(dir IN LISTS dirs)
      file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.hpp)
      foreach(file IN LISTS files)
        file(STRINGS ${file} includes REGEX "^#include \"[^\"]+/[^\"/]+\"")
        foreach(line IN LISTS includes)
          string(REGEX REPLACE "^#include \"(.+)/[^\"/]+\".*" "src/\\1" included_dir "${line}")
          string(MAKE_C_IDENTIFIER "${included_dir}" key)
          get_property(owner GLOBAL PROPERTY REALM_OWNER_${key})
          if(owner AND NOT owner IN_LIST reach)
            file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${file})
            message(FATAL_ERROR "${shown}: ${line}: ${name} does not stand on ${owner}")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endfunction()
