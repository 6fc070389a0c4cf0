# A quoted include that climbs out of its folder ("../ui/Text.h") is found beside the including
# file, whatever its include root holds, so it would step round the layers. None may do that.
# Run as: cmake -DSOURCE_DIR=<repository> -P NoClimbingIncludes.cmake
set(found "")
foreach(folder platform game_flow ball_course meta services app tools/autoplay)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
    foreach(line IN LISTS climbing)
      file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
      string(APPEND found "\n  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Includes that climb out of their folder:${found}")
endif()
