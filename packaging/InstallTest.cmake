# Installs the build into a temporary root (DESTDIR) or unpacks its Debian package there, checks
# that every file sits where desktops look for it, and starts the installed game headless: it
# must find its installed assets, reach the first level and quit.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DMODE=install|deb -P InstallTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
set(ROOT "${WORK_DIR}/root")
file(MAKE_DIRECTORY "${ROOT}")

if(MODE STREQUAL "deb")
    # CPack's DEB generator reads each file's type with file(1) and the libraries' packages with
    # dpkg-shlibdeps; dpkg-deb checks and unpacks the result.
    foreach(tool dpkg-deb dpkg-shlibdeps file)
        find_program(tool_path_${tool} ${tool})
        if(NOT tool_path_${tool})
            message(STATUS "SKIPPED: ${tool} is not installed (./scripts/deps installs it)")
            return()
        endif()
    endforeach()
    execute_process(COMMAND cpack -G DEB --config "${BUILD_DIR}/CPackConfig.cmake"
                            -B "${WORK_DIR}/package"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cpack failed:\n${out}\n${err}")
    endif()
    file(GLOB debs "${WORK_DIR}/package/*.deb")
    list(LENGTH debs count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "expected one .deb, found: ${debs}")
    endif()
    execute_process(COMMAND dpkg-deb --field "${debs}" Package Version Depends Section
        OUTPUT_VARIABLE fields RESULT_VARIABLE rc)
    foreach(needed "Package: plumora" "libsdl2-2.0-0" "libsdl2-ttf" "libsdl2-mixer"
                   "libsdl2-image" "librsvg2-2" "libcairo2" "libbox2d" "libsqlite3"
                   "fonts-noto-core" "Section: games")
        string(FIND "${fields}" "${needed}" at)
        if(rc OR at EQUAL -1)
            message(FATAL_ERROR "the package's fields lack \"${needed}\":\n${fields}")
        endif()
    endforeach()
    execute_process(COMMAND dpkg-deb -x "${debs}" "${ROOT}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "dpkg-deb -x failed")
    endif()
else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${ROOT}"
                            ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cmake --install failed:\n${out}\n${err}")
    endif()
endif()

set(USR "${ROOT}/usr")
foreach(file
        bin/plumora
        share/applications/com.plumora.game.desktop
        share/metainfo/com.plumora.game.metainfo.xml
        share/icons/hicolor/scalable/apps/com.plumora.game.svg
        share/plumora/assets/catalogue.json
        share/plumora/assets/Languages/EN.json
        share/plumora/assets/art/sprites.json)
    if(NOT EXISTS "${USR}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
    foreach(size 32 48 64 128 256 512)
        if(NOT EXISTS "${USR}/share/icons/hicolor/${size}x${size}/apps/com.plumora.game.png")
            message(FATAL_ERROR "no ${size}x${size} icon")
        endif()
    endforeach()
else()
    message(WARNING "rsvg-convert is not installed: the fixed-size icons were neither built nor "
                    "checked (./scripts/deps installs librsvg2-bin)")
endif()
if(EXISTS "${USR}/share/plumora/assets/art/src")
    message(FATAL_ERROR "the art generator was installed with the assets")
endif()
file(GLOB_RECURSE stray "${ROOT}/*plumora_tests*" "${ROOT}/*gtest*" "${ROOT}/*benchmark*")
if(stray)
    message(FATAL_ERROR "test or benchmark files were installed: ${stray}")
endif()

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --pedantic
                            "${USR}/share/metainfo/com.plumora.game.metainfo.xml"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the AppStream metadata does not validate:\n${out}\n${err}")
    endif()
else()
    message(WARNING "appstreamcli is not installed: the AppStream metadata was not validated "
                    "(./scripts/deps installs appstream)")
endif()

file(WRITE "${WORK_DIR}/commands.jsonl"
    "{\"cmd\":\"query\",\"what\":\"assets\"}\n"
    "{\"cmd\":\"until\",\"state\":\"WAITDRAW\",\"timeout\":30}\n"
    "{\"cmd\":\"quit\"}\n")
execute_process(COMMAND "${USR}/bin/plumora" --headless --data-dir "${WORK_DIR}/data"
    INPUT_FILE "${WORK_DIR}/commands.jsonl"
    OUTPUT_VARIABLE answers ERROR_VARIABLE log RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed game exited with ${rc}:\n${answers}\n${log}")
endif()
string(FIND "${answers}" "\"assets\":\"${USR}/share/plumora/assets\"" assets)
string(FIND "${answers}" "\"met\":true" met)
if(assets EQUAL -1 OR met EQUAL -1)
    message(FATAL_ERROR "the installed game did not start from its installed assets:\n${answers}")
endif()
string(FIND "${log}" "[error]" error)
if(NOT error EQUAL -1)
    message(FATAL_ERROR "the installed game logged errors:\n${log}")
endif()
message(STATUS "installed (${MODE}) into ${ROOT}; the game started and quit")
