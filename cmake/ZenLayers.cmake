# The build enforces which folders a library of ours may include from. Each one is compiled against
# an include root of its own: a folder of the build tree holding links to the folders it owns and
# to those of every target it uses, and theirs in turn. The repository root is on no such path, so
# an include from a folder the target may not use does not resolve and the file does not compile.
# Tests, benchmarks and fuzzers see the whole tree.

# zen_layer(<target> OWNS <folder or file>... [USES <target>...])
# Declares what <target> owns (paths from the repository root) and links the targets it uses.
function(zen_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "OWNS;USES")
  set(visible ${arg_OWNS})
  foreach(used IN LISTS arg_USES)
    get_target_property(used_visible ${used} ZEN_VISIBLE_PATHS)
    if(NOT used_visible)
      message(FATAL_ERROR "zen_layer(${target}): ${used} is not declared with zen_layer")
    endif()
    list(APPEND visible ${used_visible})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_target_properties(${target} PROPERTIES ZEN_VISIBLE_PATHS "${visible}")

  set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
  file(REMOVE_RECURSE ${root})
  foreach(path IN LISTS visible)
    cmake_path(GET path PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${arg_USES})
endfunction()
