# The browser build of the front end and of `dibo` (included by CMakeLists.txt under EMSCRIPTEN).
# Produces dibo.js, dibo.wasm and dibo.data (the font) for the page in web/.

# Static SDL builds export only the *-static targets; the front end links the plain names.
foreach(_lib SDL2)
  if(NOT TARGET ${_lib}::${_lib} AND TARGET ${_lib}::${_lib}-static)
    add_library(${_lib}::${_lib} INTERFACE IMPORTED)
    set_target_properties(${_lib}::${_lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${_lib}::${_lib}-static)
  endif()
endforeach()

target_sources(dibo_frontend PRIVATE WebHttpClient.cpp WebPlatform.cpp)

if(NOT DIBO_FONT_FILE OR NOT EXISTS "${DIBO_FONT_FILE}")
  message(FATAL_ERROR "the browser build packs the font: set DIBO_FONT_FILE to misaki_gothic.ttf")
endif()

# Beside the build tree's top, like the desktop program, with the browser's suffix.
set_target_properties(dibo PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
set_property(TARGET dibo APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/WebStore.js" "${CMAKE_CURRENT_SOURCE_DIR}/web-library-funcs.json")
target_link_options(dibo PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0
  -lidbfs.js
  # SDL's audio calls this to resume its context on the first touch; the link would drop it.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web-library-funcs.json"
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/WebStore.js"
  # The font lands where the configure step found it, which is where the game looks.
  "SHELL:--preload-file ${DIBO_FONT_FILE}@${DIBO_FONT_FILE}")
