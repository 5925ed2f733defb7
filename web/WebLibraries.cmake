# The libraries of the browser build. GLM, nlohmann-json, stb and tinygltf are header-only
# (tinygltf's implementation is compiled from its Debian header): their Debian headers are
# used as they are, through a folder that holds only them, so the host's C library headers
# never shadow Emscripten's. Bullet, Recast/Detour and FreeType are compiled from the
# Debian source packages of the versions the native build links, which scripts/web-setup
# unpacks under the build folder. OpenGL ES 3.0 is the browser's WebGL 2.

add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# clang 14 warns at every co_await that it finds the coroutine traits under experimental/.
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(CRAWLSPACE_WEB_SOURCES "${CMAKE_BINARY_DIR}/sources" CACHE PATH "Unpacked Debian source packages")

set(_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${_headers}")
foreach(_dir glm nlohmann stb tiny_gltf.h)
  if(NOT EXISTS "/usr/include/${_dir}")
    message(FATAL_ERROR "/usr/include/${_dir} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK "/usr/include/${_dir}" "${_headers}/${_dir}" SYMBOLIC)
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${_headers}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_headers}")

function(crawlspace_source_dir out pattern)
  file(GLOB _found LIST_DIRECTORIES true "${CRAWLSPACE_WEB_SOURCES}/${pattern}")
  list(FILTER _found EXCLUDE REGEX "\\.(dsc|tar\\..*)$")
  if(NOT _found)
    message(FATAL_ERROR "No ${pattern} under ${CRAWLSPACE_WEB_SOURCES}: run scripts/web-setup")
  endif()
  list(GET _found 0 _dir)
  set(${out} "${_dir}" PARENT_SCOPE)
endfunction()

# Warnings of the third-party code are its maintainers' business.
function(crawlspace_third_party name)
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE -w -O2)
endfunction()

crawlspace_source_dir(_bullet "bullet-*")
set(BULLET_INCLUDE_DIR "${_bullet}/src")
set(BULLET_LIBS)
foreach(_lib LinearMath BulletCollision BulletDynamics)
  file(GLOB_RECURSE _src "${_bullet}/src/${_lib}/*.cpp")
  crawlspace_third_party(web_${_lib} ${_src})
  target_include_directories(web_${_lib} SYSTEM PUBLIC "${BULLET_INCLUDE_DIR}")
  list(PREPEND BULLET_LIBS web_${_lib})
endforeach()

crawlspace_source_dir(_recast "recastnavigation-*")
# The engine includes them as the Debian package installs them, under recastnavigation/.
set(_recast_headers "${CMAKE_BINARY_DIR}/recast-headers")
set(RECAST_INCLUDE_DIR "${_recast_headers}/recastnavigation")
file(MAKE_DIRECTORY "${RECAST_INCLUDE_DIR}")
foreach(_lib Recast Detour DetourCrowd)
  file(GLOB _src "${_recast}/${_lib}/Source/*.cpp")
  crawlspace_third_party(${_lib} ${_src})
  target_include_directories(${_lib} SYSTEM PUBLIC "${_recast}/${_lib}/Include" "${_recast_headers}")
  file(GLOB _inc "${_recast}/${_lib}/Include/*.h")
  foreach(_h ${_inc})
    get_filename_component(_n "${_h}" NAME)
    file(CREATE_LINK "${_h}" "${RECAST_INCLUDE_DIR}/${_n}" SYMBOLIC)
  endforeach()
endforeach()
target_link_libraries(DetourCrowd PUBLIC Detour)

# The packaged content lies in the download under this folder, relative to the program's
# working folder (the root of the browser's file system), so no path of the build
# machine goes into the download; the node runner is started in the source tree.
set(CRAWLSPACE_CONTENT_PATH "content")

crawlspace_source_dir(_freetype "freetype-*")
# Only TrueType and OpenType faces are read: none of FreeType's optional libraries.
foreach(_dep ZLIB BZIP2 PNG HARFBUZZ BROTLI)
  set(FT_DISABLE_${_dep} ON CACHE BOOL "" FORCE)
endforeach()
set(BUILD_SHARED_LIBS OFF)
enable_language(C)
add_subdirectory("${_freetype}" "${CMAKE_BINARY_DIR}/freetype" EXCLUDE_FROM_ALL)
target_compile_options(freetype PRIVATE -w -O2)
add_library(Freetype::Freetype ALIAS freetype)
set(CRAWLSPACE_GL_LIBS Freetype::Freetype)

add_library(TinyGLTF STATIC "${CMAKE_CURRENT_LIST_DIR}/TinyGltf.cpp")
target_include_directories(TinyGLTF SYSTEM PUBLIC "${_headers}")
target_compile_options(TinyGLTF PRIVATE -w -O2)
add_library(TinyGLTF::TinyGLTF ALIAS TinyGLTF)
