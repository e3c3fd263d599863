# What `cmake --install` puts where, and the Debian and Windows packages
# that CPack makes of it.

# Every command of the project; those that this tree builds are installed,
# each with its page man/NAME.1.
set(TALVEROS_COMMANDS talveros nec2cuts feedeff feedsweep)
set(TALVEROS_INSTALLED_COMMANDS "")
foreach(command ${TALVEROS_COMMANDS})
  if(TARGET ${command})
    list(APPEND TALVEROS_INSTALLED_COMMANDS ${command})
  endif()
endforeach()

if(WIN32)
  # The zip: the programs, the README and the examples side by side.
  set(TALVEROS_BIN_DIR .)
  set(TALVEROS_DOC_DIR .)
else()
  set(TALVEROS_BIN_DIR bin)
  set(TALVEROS_DOC_DIR share/doc/talveros)
endif()

install(TARGETS ${TALVEROS_INSTALLED_COMMANDS} RUNTIME DESTINATION ${TALVEROS_BIN_DIR})
install(FILES README.md DESTINATION ${TALVEROS_DOC_DIR})
install(FILES docs/example-report.png docs/feedeff-dipole-disc.png docs/feedeff-band.png
  docs/feedeff-offset.png docs/feedeff-offset-beam.png docs/feedeff-noise.png
  docs/feedsweep-map.png DESTINATION ${TALVEROS_DOC_DIR}/docs)
install(DIRECTORY examples/ DESTINATION ${TALVEROS_DOC_DIR}/examples)

if(NOT WIN32)
  install(PROGRAMS tools/eps2png DESTINATION bin RENAME talveros-eps2png)

  # The pages of man/ name no version, so that man -l reads them as they
  # stand; the build's pages (build/man/) carry it on their .TH line. They
  # and the changelog are installed gzipped, as Debian wants them; the
  # plain pages stay in the build for the tests.
  function(versioned_page source target)
    file(READ ${source} text)
    string(REPLACE "\"talveros\" \"User Commands\"" "\"talveros ${PROJECT_VERSION}\" \"User Commands\""
           text "${text}")
    file(WRITE ${target} "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  endfunction()
  function(gzipped file result)
    get_filename_component(name ${file} NAME)
    get_filename_component(dir ${file} DIRECTORY)
    add_custom_command(OUTPUT ${dir}/gz/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${dir}/gz/${name}
      COMMAND gzip -9nf ${dir}/gz/${name}
      DEPENDS ${file})
    set(${result} ${dir}/gz/${name}.gz PARENT_SCOPE)
  endfunction()

  set(TALVEROS_MAN_PAGES ${TALVEROS_INSTALLED_COMMANDS} talveros-eps2png)
  set(man_gz "")
  foreach(page ${TALVEROS_MAN_PAGES})
    versioned_page(${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1)
    gzipped(${CMAKE_BINARY_DIR}/man/${page}.1 gz)
    list(APPEND man_gz ${gz})
  endforeach()
  configure_file(packaging/changelog ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
  gzipped(${CMAKE_BINARY_DIR}/doc/changelog changelog_gz)

  add_custom_target(installed_docs ALL DEPENDS ${man_gz} ${changelog_gz})
  install(FILES ${man_gz} DESTINATION share/man/man1)
  install(FILES packaging/copyright ${changelog_gz} DESTINATION ${TALVEROS_DOC_DIR})
endif()

set(CPACK_PACKAGE_NAME talveros)
set(CPACK_PACKAGE_VENDOR "TALVEROS developers")
set(CPACK_PACKAGE_CONTACT "TALVEROS developers <talveros@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "efficiency and phase centre of parabolic-dish feeds")
set(CPACK_STRIP_FILES ON)

if(NOT WIN32)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# feedeff loads libhdf5 with dlopen for openEMS files, which shlibdeps
# cannot see: the package that holds it is named here.
if(TALVEROS_HDF5_SONAME AND NOT WIN32)
  find_library(TALVEROS_HDF5_FILE NAMES ${TALVEROS_HDF5_SONAME} libhdf5_serial.so.103)
  if(TALVEROS_HDF5_FILE)
    execute_process(COMMAND dpkg-query -S ${TALVEROS_HDF5_FILE} OUTPUT_VARIABLE hdf5_owner
                    ERROR_QUIET)
    string(REGEX MATCH "^[^:]+" hdf5_package "${hdf5_owner}")
  endif()
  if(hdf5_package)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS ${hdf5_package})
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ghostscript)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS nec2c)
# CPack puts the summary in front as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "talveros judges a feed for a prime-focus parabolic dish from its E-plane
and H-plane radiation patterns, as NEC2 or a physical-optics calculation
gives them. It estimates the feed's phase centre, prints the illumination,
spillover, blockage and phase efficiencies of dishes with f/D from 1.42
down to 0.25, and writes a one-page Encapsulated PostScript report.
.
nec2cuts cuts the pattern files out of NEC-2 output, and feedeff gives the
factorised aperture efficiency of the same feed, with its cross-polar loss.
feedsweep runs a NEC-2 model over a grid of its dimensions on every core,
gives feedeff's figures of each point, maps them and optimises the model.")

if(WIN32)
  set(CPACK_PACKAGE_FILE_NAME talveros-${PROJECT_VERSION}-win64)
endif()
include(CPack)
