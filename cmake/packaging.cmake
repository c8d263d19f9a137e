# Release packages, Windows trees only: one ZIP archive per tree holding, at
# its root, the utility, its resource modules, the record tools, the sending
# library with its .def file, the sample sender, the example records, the
# record schema, the integration notes and the licence; the C headers in include\, the
# sample's source in sample\, and in language-kit\ what a translator needs to
# make a resource module.
#
#   cmake --build <tree> --target package
#
# writes <tree>/cfgpage-<version>-win64.zip (or -win32.zip).
if(NOT WIN32)
  return()
endif()

# Programs and modules, each when its target exists; import libraries stay out.
foreach(target cfgpage cfgpage-en cfgpage-de cfgpage-ja cfgpage-fr cfgpage-es cfgpage-it cfgpage-pt
               cfgpage-pl cfgpage-ru cfgpage-zh cfgpage-ko cfgsend cfgrecord cfgmodule cfgpagesend
               cfgsample)
  if(NOT TARGET ${target})
    continue()
  endif()
  get_target_property(module ${target} RESOURCE_MODULE_FILE)
  if(module)
    # A resource module, built by its own recipe (resources/CMakeLists.txt).
    install(FILES ${module} DESTINATION .)
  else()
    install(TARGETS ${target}
            RUNTIME DESTINATION .
            LIBRARY DESTINATION .
            ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
  endif()
endforeach()

# The sending library's exports, from which another toolchain makes an import
# library.
if(TARGET cfgpagesend)
  install(FILES ${CFGPAGESEND_DEF} DESTINATION .)
endif()

file(GLOB cfgpage_example_records CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.json)
install(FILES ${cfgpage_example_records} DESTINATION examples)

# The kit for a sending program of one's own: the headers, the sample's
# source and the schema of the JSON records.
install(FILES ${PROJECT_SOURCE_DIR}/include/cfgpage_record.h
              ${PROJECT_SOURCE_DIR}/include/cfgpage_send.h
              ${PROJECT_SOURCE_DIR}/include/cfgpage_check.h
        DESTINATION include)
install(FILES ${PROJECT_SOURCE_DIR}/examples/sender/send_sample.c DESTINATION sample)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/cfgpage_record.schema.json DESTINATION .)

# The integration guide, as the notes at the package's root, with Windows
# line ends.
configure_file(${PROJECT_SOURCE_DIR}/docs/integration.txt
               ${PROJECT_BINARY_DIR}/packaging/INTEGRATION.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/packaging/INTEGRATION.txt DESTINATION .)

# The licence, likewise (it holds no @ to fill).
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt @ONLY
               NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt DESTINATION .)

# The language kit: what a translator needs to make a resource module from
# the package alone. The English module's resource script is the template;
# the translation guide is its BUILDING.txt, with Windows line ends; the
# mingw-w64 script keeps Unix ones.
configure_file(${PROJECT_SOURCE_DIR}/docs/translation.txt
               ${PROJECT_BINARY_DIR}/packaging/language-kit/BUILDING.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_SOURCE_DIR}/resources/en/cfgpage-en.rc
              ${PROJECT_SOURCE_DIR}/resources/resource_ids.h
              ${PROJECT_SOURCE_DIR}/resources/layout_rows.rc2
              ${PROJECT_SOURCE_DIR}/resources/app.ico
              ${PROJECT_SOURCE_DIR}/packaging/language-kit/build-mingw.sh
              ${PROJECT_BINARY_DIR}/packaging/language-kit/BUILDING.txt
        DESTINATION language-kit)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(cfgpage_package_platform win64)
else()
  set(cfgpage_package_platform win32)
endif()

# Values reach CPack's configuration files as written here (the regular
# expressions below keep their backslashes).
set(CPACK_VERBATIM_VARIABLES YES)
set(CPACK_GENERATOR ZIP)
set(CPACK_SOURCE_GENERATOR ZIP)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\.git/")
set(CPACK_PACKAGE_NAME cfgpage)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME cfgpage-${PROJECT_VERSION}-${cfgpage_package_platform})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
