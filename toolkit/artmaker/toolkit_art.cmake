set(VELMORA_EMBED_ART ${CMAKE_CURRENT_LIST_DIR}/embed_art.cmake)
# Pictures of ours, drawn by the script in a folder's art/ and committed as PNG files there,
# embedded as byte arrays: art/<name>.png becomes `const FXEmbeddedArt fxart_<name>`
# (draw/embedded_art.h). Sets <out> to the made source, which the folder adds to its sources.
function(velmora_toolkit_art out group)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/art_${group}.cpp)
  set(inputs "")
  foreach(png ${ARGN})
    list(APPEND inputs ${CMAKE_CURRENT_SOURCE_DIR}/${png})
  endforeach()
  string(REPLACE ";" "|" joined "${inputs}")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUTS=${joined} -DOUTPUT=${output}
            -P ${VELMORA_EMBED_ART}
    DEPENDS ${inputs} ${VELMORA_EMBED_ART}
    COMMENT "Embedding the ${group} pictures" VERBATIM)
  set_source_files_properties(${output} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_property(GLOBAL APPEND PROPERTY VELMORA_TOOLKIT_ART ${inputs})
  set(${out} ${output} PARENT_SCOPE)
endfunction()
