# Version resources for the programs and resource modules of a Windows tree.
#
#   cfgpage_add_version_resource(<target> DESCRIPTION "<file description>"
#                                [MANIFEST [GDI_SCALING]])
#   cfgpage_add_version_resource(<target> DESCRIPTION "<file description>"
#                                MODULE <file name> RC_FILE <variable>)
#
# Generates a version resource for <target> and adds it to the target's
# sources; with MODULE, for the resource module <file name> that <target>
# builds by a recipe of its own (resources/build-module.sh), it sets
# <variable> to the generated resource script instead. The resource holds: product name "Configuration Page", the given file description, file
# and product version from the top-level project's VERSION (the one place the
# version is set), the file's own name as its original file name, and the
# company and copyright from the cache variables CFGPAGE_COMPANY and
# CFGPAGE_COPYRIGHT, which a vendor sets for its own build
# (cmake --preset win32 -DCFGPAGE_COMPANY="..." -DCFGPAGE_COPYRIGHT="...").
#
# With MANIFEST the target also gets an application manifest (resource 1 of
# type RT_MANIFEST): version 6 of the common controls, so that windows and
# dialogs are themed; the asInvoker execution level, which also keeps a 32-bit
# program out of the system's file and registry virtualization (a program
# without it that writes under Program Files is silently redirected to a
# per-user store); and the Windows versions the program is meant for, Vista to
# 10 and 11 (supportedOS), so that newer systems run it without the
# compatibility behaviour they keep for programs that name none. Every program
# of the package carries it. The manifest declares no DPI awareness on purpose:
# the window geometry reads the screen size as the system reports it to a
# program that is not DPI aware. GDI_SCALING (the utility) asks the system to
# draw such a program's text and lines at the screen's resolution (gdiScaling)
# instead of stretching its window's pixels: the text stays sharp on a high-DPI
# screen while the window keeps its pixel geometry.
set(CFGPAGE_COMPANY "The Configuration Page developers"
    CACHE STRING "Company name in the version resource of every program and module")
set(CFGPAGE_COPYRIGHT "Copyright (C) 2026 The Configuration Page developers"
    CACHE STRING "Copyright notice in the version resource of every program and module")

function(cfgpage_add_version_resource target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "MANIFEST;GDI_SCALING" "DESCRIPTION;MODULE;RC_FILE" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "cfgpage_add_version_resource: unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_DESCRIPTION)
    message(FATAL_ERROR "cfgpage_add_version_resource(${target}): DESCRIPTION is required")
  endif()

  get_target_property(type ${target} TYPE)
  set(CFGPAGE_VR_FILE_NAME "$<TARGET_FILE_NAME:${target}>")
  if(arg_MODULE)
    if(NOT arg_RC_FILE OR arg_MANIFEST)
      message(FATAL_ERROR "cfgpage_add_version_resource(${target}): MODULE takes RC_FILE and no MANIFEST")
    endif()
    set(CFGPAGE_VR_FILETYPE VFT_DLL)
    set(CFGPAGE_VR_FILE_NAME "${arg_MODULE}")
  elseif(type STREQUAL "EXECUTABLE")
    set(CFGPAGE_VR_FILETYPE VFT_APP)
  elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    set(CFGPAGE_VR_FILETYPE VFT_DLL)
  else()
    message(FATAL_ERROR "cfgpage_add_version_resource(${target}): not a program or DLL")
  endif()

  # Four parts, missing ones 0: 1.0.0 gives 1,0,0,0.
  set(parts)
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(value "${CMAKE_PROJECT_VERSION_${part}}")
    if(value STREQUAL "")
      set(value 0)
    endif()
    list(APPEND parts ${value})
  endforeach()
  list(JOIN parts "," CFGPAGE_VR_COMMAS)

  set(CFGPAGE_VR_TARGET ${target})
  set(CFGPAGE_VR_VERSION "${CMAKE_PROJECT_VERSION}")
  set(CFGPAGE_VR_PRODUCT "Configuration Page")
  # Quotes doubled, as the resource compiler reads them in a string.
  string(REPLACE "\"" "\"\"" CFGPAGE_VR_DESCRIPTION "${arg_DESCRIPTION}")
  string(REPLACE "\"" "\"\"" CFGPAGE_VR_COMPANY "${CFGPAGE_COMPANY}")
  string(REPLACE "\"" "\"\"" CFGPAGE_VR_COPYRIGHT "${CFGPAGE_COPYRIGHT}")

  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_version)
  set(CFGPAGE_VR_MANIFEST_LINE "")
  if(arg_GDI_SCALING AND NOT arg_MANIFEST)
    message(FATAL_ERROR "cfgpage_add_version_resource(${target}): GDI_SCALING needs MANIFEST")
  endif()
  if(arg_MANIFEST)
    set(CFGPAGE_MANIFEST_SETTINGS "")
    if(arg_GDI_SCALING)
      string(CONCAT CFGPAGE_MANIFEST_SETTINGS
        "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
        "    <windowsSettings>\n"
        "      <gdiScaling xmlns=\"http://schemas.microsoft.com/SMI/2017/WindowsSettings\">true</gdiScaling>\n"
        "    </windowsSettings>\n"
        "  </application>\n")
    endif()
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/app.manifest.in ${base}.manifest @ONLY)
    # 1 = CREATEPROCESS_MANIFEST_RESOURCE_ID, 24 = RT_MANIFEST
    set(CFGPAGE_VR_MANIFEST_LINE "1 24 \"${base}.manifest\"")
  endif()

  # configure_file fills the values; file(GENERATE) then resolves the output
  # file name of the target.
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version_resource.rc.in ${base}.rc.in @ONLY)
  file(GENERATE OUTPUT ${base}.rc INPUT ${base}.rc.in)
  if(arg_MODULE)
    set(${arg_RC_FILE} ${base}.rc PARENT_SCOPE)
    return()
  endif()
  target_sources(${target} PRIVATE ${base}.rc)
  if(arg_MANIFEST)
    set_source_files_properties(${base}.rc PROPERTIES OBJECT_DEPENDS ${base}.manifest)
  endif()
endfunction()
