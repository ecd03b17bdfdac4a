# The export table of the development host's module, generated from the one
# list of ordinals (plugin/frame/host_ordinals.h) when the build is
# configured, so that no ordinal is written down twice.
#
#   shoplink_host_exports_def(<output>
#     [LIBRARY <name>]        LIBRARY line (omit it for an executable)
#     [OMIT <ordinal>...]     ordinals left out, to play an older host
#     [NAMED <symbol>...])    plain named exports added after the ordinals
#
# Each X(ordinal, Name) line becomes "devhost_edge_Name @ordinal NONAME": the
# operation's edge, which lets no exception into the plug-in
# (devhost/core/operation_table.cpp). The host's feature entry (30006)
# follows the 124 operations.

# shoplink_host_operations(<ordinals_var> <names_var>): the 124 operations in
# binding order, then the feature entry, as two parallel lists.
function(shoplink_host_operations ordinals_var names_var)
  set(header ${PROJECT_SOURCE_DIR}/plugin/frame/host_ordinals.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  file(READ ${header} text)
  string(REGEX MATCHALL "X\\(([0-9]+), ([A-Za-z0-9_]+)\\)" entries "${text}")
  list(LENGTH entries count)
  if(NOT count EQUAL 124)
    message(FATAL_ERROR "${header}: expected 124 host operations, found ${count}")
  endif()
  string(REGEX MATCH "#define SHOPLINK_HOST_FEATURE_QUERY_ORDINAL ([0-9]+)" feature "${text}")
  if(NOT feature)
    message(FATAL_ERROR "${header}: no SHOPLINK_HOST_FEATURE_QUERY_ORDINAL")
  endif()
  list(APPEND entries "X(${CMAKE_MATCH_1}, HostFeatureQuery)")
  set(ordinals "")
  set(names "")
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "X\\(([0-9]+), ([A-Za-z0-9_]+)\\)" unused "${entry}")
    list(APPEND ordinals ${CMAKE_MATCH_1})
    list(APPEND names ${CMAKE_MATCH_2})
  endforeach()
  set(${ordinals_var} ${ordinals} PARENT_SCOPE)
  set(${names_var} ${names} PARENT_SCOPE)
endfunction()

function(shoplink_host_exports_def output)
  cmake_parse_arguments(PARSE_ARGV 1 DEF "" "LIBRARY" "OMIT;NAMED")
  shoplink_host_operations(ordinals names)
  set(lines "")
  if(DEF_LIBRARY)
    string(APPEND lines "LIBRARY ${DEF_LIBRARY}\n")
  endif()
  string(APPEND lines "EXPORTS\n")
  foreach(ordinal name IN ZIP_LISTS ordinals names)
    if(NOT ordinal IN_LIST DEF_OMIT)
      string(APPEND lines "  devhost_edge_${name} @${ordinal} NONAME\n")
    endif()
  endforeach()
  foreach(ordinal IN LISTS DEF_OMIT)
    if(NOT ordinal IN_LIST ordinals)
      message(FATAL_ERROR "shoplink_host_exports_def: ${ordinal} is not a host ordinal")
    endif()
  endforeach()
  foreach(symbol IN LISTS DEF_NAMED)
    string(APPEND lines "  ${symbol}\n")
  endforeach()
  # Only rewritten when it changes, so that an unchanged list relinks nothing.
  file(CONFIGURE OUTPUT ${output} CONTENT "${lines}" @ONLY)
endfunction()
