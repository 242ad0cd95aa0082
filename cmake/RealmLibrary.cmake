# One library per folder, and every arrow between them runs downward.
#
#   realm_library(NAME DIRS folder... DEPS library... [GAME_FLOOR])
#
# makes NAME from the .cpp files of its folders (picked up by glob, so a new
# file needs no edit), or an interface library when they hold none. A
# library may link only libraries made before it: they are the floors it
# stands on, and a link to one made later (upward, or sideways to a part
# that stands beside it) stops the configuration. realm_check_includes(),
# called once every library is made, holds the sources to the same rule: a
# file includes headers only from its own library's folders and from those
# of the libraries it stands on, directly or through another. It also holds
# the game floors (GAME_FLOOR: world, console, turn, departments, play) to
# theirs: they reach the machine only through the interfaces of
# src/platform, so the same code runs under the tests' scripted terminal as
# under a real caller; see realm_check_machine_reach below.

function(realm_library name)
  cmake_parse_arguments(ARG "GAME_FLOOR" "" "DIRS;DEPS" ${ARGN})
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
  set_property(GLOBAL PROPERTY REALM_GAME_FLOOR_${name} ${ARG_GAME_FLOOR})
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

# What a game floor may not name, because it reaches the machine.
#
# Headers, refused outright:
# - every header whose name ends in ".h": the C library's pure parts are
#   included in their C++ form (<cstring>, <cerrno>, <cmath>, <cstdint>), so a
#   ".h" is POSIX or Linux (<unistd.h>, <fcntl.h>, <sys/...>, <poll.h>,
#   <termios.h>, <signal.h>, <dirent.h>...) or the C form of one below;
# - <cstdio>, <iostream>, <fstream>, <print>: the terminal and files, which
#   the floors reach through the console and the typed files;
# - <ctime>, <chrono>: the clocks, which come through Clock;
# - <random>: its engines and random_device, which come through Random;
# - <csignal>: the hang-up signals, kept by platform/signals;
# - <thread>, <future>, <condition_variable>: a visit and a turn run in one
#   thread, and a wait belongs to the door's line.
set(REALM_MACHINE_HEADERS cstdio iostream fstream print ctime chrono random csignal thread future
    condition_variable)
# Headers allowed for their values, whose machine calls are refused by name:
# - <filesystem>: std::filesystem::path is the value every file interface
#   of the platform takes; any other name of std::filesystem (creating,
#   listing, removing, asking after a file; an alias or a using-directive
#   that would hide those names) is refused, so a floor asks the platform
#   (platform/files/make_directories.hpp, file_writes.hpp) instead;
# - <cstdlib>: strtod and abs; rand, getenv, system, exit and the like are
#   refused.
# The names below are refused also where they come in unqualified (a path
# finds std::filesystem's calls by argument lookup), or through another
# header (<filesystem> brings <chrono>, <string> often <cstdlib>, a platform
# header POSIX's types): called after a space, "(", "::" or an operator, in
# code outside a // comment. Member calls (".", "->") are the interfaces'
# own. Left out: clock and random, the names of the game's Clock and Random
# members, and open, read, write, close, stat and the like, which the
# floors' own types use; those come only with the POSIX headers refused
# above. std::remove the algorithm shares its name with the file call:
# std::erase does its work.
set(REALM_MACHINE_CALLS
    rand srand getenv secure_getenv setenv unsetenv putenv system exit _Exit quick_exit abort atexit
    at_quick_exit
    printf fprintf vprintf vfprintf puts fputs putchar getchar fopen freopen tmpfile tmpnam perror remove
    rename
    time localtime gmtime mktime strftime difftime gettimeofday clock_gettime
    create_directories create_directory create_hard_link create_symlink create_directory_symlink
    current_path temp_directory_path remove_all resize_file last_write_time read_symlink canonical
    weakly_canonical symlink_status file_size hard_link_count copy_file copy_symlink exists is_directory
    is_regular_file is_symlink
    fork vfork execv execvp execve execl execlp posix_spawn popen pclose syscall sleep usleep nanosleep
    alarm getpid ioctl fcntl fsync fdatasync ftruncate pwrite pread unlink mkdir rmdir chdir opendir
    readdir dup2 pipe tcsetattr tcgetattr isatty sigaction)
list(JOIN REALM_MACHINE_CALLS "|" realm_machine_calls)
set(REALM_MACHINE_CALL_PATTERN "(^|[^A-Za-z0-9_.>])(${realm_machine_calls})[ \t]*\\(")
unset(realm_machine_calls)
# Named without a call: the streams of the terminal, the clocks, the
# random engines' seed and the directory listings.
set(REALM_MACHINE_NAME_PATTERN
    "std::w?(cout|cerr|clog|cin)|(system|steady|high_resolution|file|utc|tai|gps)_clock|random_device|directory_iterator")
# Of std::filesystem (named with or without std::), only its path.
set(REALM_FILESYSTEM_PATTERN "(^|[^A-Za-z0-9_])filesystem(::[A-Za-z0-9_]+)?")

# Stops the configuration when `file` of the game floor `name` includes a
# header of the machine or names one of its calls.
function(realm_check_machine_reach name file)
  file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${file})
  set(refusal "${name} is a game floor, which reaches the machine only through src/platform")
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      message(FATAL_ERROR "${shown}: ${line}: a game floor names its headers literally")
    endif()
    set(header "${CMAKE_MATCH_1}")
    if(header MATCHES "\\.h$" OR header IN_LIST REALM_MACHINE_HEADERS)
      message(FATAL_ERROR "${shown}: ${line}: ${refusal}")
    endif()
  endforeach()
  file(STRINGS ${file} suspects REGEX "${REALM_MACHINE_CALL_PATTERN}|${REALM_MACHINE_NAME_PATTERN}|filesystem")
  foreach(line IN LISTS suspects)
    if(line MATCHES "^[ \t]*#[ \t]*include")
      continue()
    endif()
    string(REGEX REPLACE "//.*$" "" code "${line}")
    string(STRIP "${line}" shown_line)
    if(code MATCHES "${REALM_MACHINE_CALL_PATTERN}")
      message(FATAL_ERROR "${shown}: ${CMAKE_MATCH_2} in \"${shown_line}\": ${refusal}")
    endif()
    if(code MATCHES "${REALM_MACHINE_NAME_PATTERN}")
      message(FATAL_ERROR "${shown}: ${CMAKE_MATCH_0} in \"${shown_line}\": ${refusal}")
    endif()
    string(REGEX MATCHALL "${REALM_FILESYSTEM_PATTERN}" names "${code}")
    foreach(named IN LISTS names)
      string(REGEX REPLACE "^[^f]" "" named "${named}")
      if(NOT named STREQUAL "filesystem::path")
        message(FATAL_ERROR "${shown}: ${named} in \"${shown_line}\": ${refusal}")
      endif()
    endforeach()
  endforeach()
endfunction()

# An include names its header from src/ ("door/line/caller_line.hpp"); the
# folder before the file name says which library holds it.
function(realm_check_includes)
  get_property(libraries GLOBAL PROPERTY REALM_LIBRARIES)
  foreach(name IN LISTS libraries)
    get_property(dirs GLOBAL PROPERTY REALM_DIRS_${name})
    get_property(reach GLOBAL PROPERTY REALM_REACH_${name})
    get_property(floor GLOBAL PROPERTY REALM_GAME_FLOOR_${name})
    foreach(dir IN LISTS dirs)
      file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.hpp)
      foreach(file IN LISTS files)
        if(floor)
          realm_check_machine_reach(${name} ${file})
        endif()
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
