# The wizards' pictures, drawn at build time by wizard_art_maker (wizard_art_maker.cpp) on the
# graphics layer's off-screen images into VELMORA_WIZARD_ART_DIR. The resource pictures go into
# the program's data archive (loaded by name, FXApp::loadIconShared); the archive file-type icon
# is built into the wizards' library as fxart_archive_file_icon (wizards/art/wizard_art.h).
# Included by the program's cmake for the names and by wizards/CMakeLists.txt for the rules.
include(${PROJECT_SOURCE_DIR}/toolkit/artmaker/toolkit_art.cmake)
set(VELMORA_WIZARD_ART_DIR ${PROJECT_BINARY_DIR}/wizards/art)
set(VELMORA_WIZARD_ART_NAMES
  attention.png
  banner_activate.png
  banner_add_hdd.png
  banner_check.png
  banner_clone_hdd.png
  banner_manage.png
  banner_restore.png
  banner_url.png
  image_activate.png
  image_check.png
  image_manage.png
  image_operation_disk_add.png
  image_operation_disk_clone.png
  image_restore.png)
set(VELMORA_WIZARD_BUILT_IN_ART archive_file_icon.png)

# <out>: the resource pictures' paths in the build tree, for a resource pack; the pack's target
# depends on the target "wizard_art" that draws them.
function(velmora_wizard_art_files out)
  set(files)
  foreach(name ${VELMORA_WIZARD_ART_NAMES})
    list(APPEND files ${VELMORA_WIZARD_ART_DIR}/${name})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The maker, the target "wizard_art" that runs it, and the built-in icon's source in <target>.
# A build-time tool over the sanitised graphics library: it keeps the tree's sanitiser flags.
function(velmora_wizard_art_rules target)
  find_package(PNG REQUIRED)
  add_executable(wizard_art_maker ${PROJECT_SOURCE_DIR}/wizards/art/wizard_art_maker.cpp)
  target_link_libraries(wizard_art_maker PRIVATE velmora_graphics PNG::PNG)
  set(outputs)
  foreach(name ${VELMORA_WIZARD_ART_NAMES} ${VELMORA_WIZARD_BUILT_IN_ART})
    list(APPEND outputs ${VELMORA_WIZARD_ART_DIR}/${name})
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_WIZARD_ART_DIR}
    COMMAND wizard_art_maker ${VELMORA_WIZARD_ART_DIR}
    DEPENDS wizard_art_maker
    COMMENT "Drawing the wizards' pictures" VERBATIM)
  add_custom_target(wizard_art ALL DEPENDS ${outputs})
  set(built_in ${CMAKE_CURRENT_BINARY_DIR}/art_wizards.cpp)
  add_custom_command(OUTPUT ${built_in}
    COMMAND ${CMAKE_COMMAND} -DINPUTS=${VELMORA_WIZARD_ART_DIR}/${VELMORA_WIZARD_BUILT_IN_ART}
            -DOUTPUT=${built_in} -P ${VELMORA_EMBED_ART}
    DEPENDS ${VELMORA_WIZARD_ART_DIR}/${VELMORA_WIZARD_BUILT_IN_ART} ${VELMORA_EMBED_ART}
    COMMENT "Embedding the archive file-type icon" VERBATIM)
  set_source_files_properties(${built_in} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${built_in})
endfunction()
