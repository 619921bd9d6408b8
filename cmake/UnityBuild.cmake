# The test command builds in batches ("unity build", PELMORA_UNITY=ON): the
# sources of a target are compiled a few at a time as one translation unit,
# so that the Qt headers are read once per batch instead of once per file.
# Most of a build's time is reading those headers.
#
# The meta-object code that moc writes for a target's classes is compiled in
# the target's last batch instead of as a unit of its own (which read the Qt
# headers once more for every target with a QObject class).
#
# Files in one batch share one scope: two files with a helper of the same
# name in an unnamed namespace collide there. A file that collides is
# listed below by its path (from the project folder; the end of the path of
# a generated file) and is compiled alone. Renaming the helper does as well.
option(PELMORA_UNITY "Compile each target's sources in batches" OFF)
set(PELMORA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of the unity build")

set(PELMORA_UNITY_SKIP
  src/editor/EditorHistory.cpp
  src/editor/textview/TestSearchWindow.cpp
  src/foundation/services/KeyboardInfo.cpp
  src/foundation/sound/BuiltinWaves.cpp
  src/foundation/sound/MediaPlayer.cpp
  tests/editor/marks/MarkFinderTest.cpp
  tests/rewards/RewardsTest.cpp
  tools/pelmora-dev/cmd_league.cpp
  tools/pelmora-dev/cmd_viewtool.cpp
  tools/pelmora-dev/cmd_watchlist.cpp
)

if(PELMORA_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${PELMORA_UNITY_BATCH_SIZE})
  # The moc of a target needs only the headers, not its libraries built.
  set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
endif()

# Marks the listed files of every target below `dir` to be compiled alone,
# and puts the batches together (see pelmora_unity_batches).
function(pelmora_apply_unity_skips dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(batched "")
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      if(IS_ABSOLUTE "${source}")
        set(path "${source}")
      else()
        set(path "${source_dir}/${source}")
      endif()
      foreach(skip IN LISTS PELMORA_UNITY_SKIP)
        string(LENGTH "/${skip}" skip_length)
        string(LENGTH "${path}" path_length)
        if(path_length LESS skip_length)
          continue()
        endif()
        math(EXPR start "${path_length} - ${skip_length}")
        string(SUBSTRING "${path}" ${start} -1 tail)
        if(tail STREQUAL "/${skip}")
          set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
                                      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
          set(path "")
        endif()
      endforeach()
      if(path MATCHES "\\.(cpp|cc|cxx)$")
        list(APPEND batched "${path}")
      endif()
    endforeach()
    pelmora_unity_batches(${target} "${batched}")
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    pelmora_apply_unity_skips(${subdir})
  endforeach()
endfunction()

# The batches of `target` are PELMORA_UNITY_BATCH_SIZE of its `sources` at a
# time, in their order, as CMake would make them; the moc results of the
# target (its mocs_compilation.cpp, generated at build time) join the last
# batch through a file that includes them, and are no longer compiled alone.
function(pelmora_unity_batches target sources)
  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT unity OR NOT sources)
    return()
  endif()
  set(index 0)
  foreach(source IN LISTS sources)
    math(EXPR group "${index} / ${PELMORA_UNITY_BATCH_SIZE}")
    set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
                                PROPERTIES UNITY_GROUP "${group}")
    math(EXPR index "${index} + 1")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  if(automoc)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(mocs "${binary_dir}/${target}_autogen/mocs_compilation.cpp")
    set(in_batch "${binary_dir}/${target}_mocs_in_batch.cpp")
    file(CONFIGURE OUTPUT "${in_batch}" CONTENT
         "// The moc results of ${target}, compiled in its last batch.\n#include \"${mocs}\"\n")
    target_sources(${target} PRIVATE "${in_batch}")
    set_source_files_properties("${in_batch}" TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_AUTOGEN ON UNITY_GROUP "${group}")
    set_source_files_properties("${mocs}" TARGET_DIRECTORY ${target}
                                PROPERTIES HEADER_FILE_ONLY ON)
  endif()
endfunction()
