# Install layout (the Debian package uses it with the prefix /usr):
#   lib/velodat/            the program, velodat-cli, velodat-sim, the libraries, the background
#                           picture and language files: the program finds them beside itself, as
#                           in the build tree
#   share/doc/velodat/help/ the help pages (platform/app_paths.h: helpDir() finds them there)
#   bin/                    links to the three programs
#   share/bash-completion/completions/velodat-cli  its completion, loaded on first use
#   share/applications, share/icons, share/mime: desktop integration (the package adds the man
#                           pages and the udev rule)
include(GNUInstallDirs)
set(VELODAT_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/velodat)
if(CMAKE_INSTALL_LIBDIR MATCHES "/")
  set(VELODAT_PROGRAM_DIR lib/velodat)
endif()

set(programs velodat-cli velodat-sim)
if(VELODAT_GUI)
  list(APPEND programs velodat)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${VELODAT_PROGRAM_DIR})

# Libraries we ship; the ones a configuration does not build are skipped. Each finds the
# libraries it links beside itself.
set(libraries ZirkoImport ZirkoVXImport ZirkoFirmFlash ZirkoTAV5Setup antbridge ANT_Interface)
foreach(lib ${libraries})
  if(TARGET ${lib})
    set_target_properties(${lib} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${lib} LIBRARY DESTINATION ${VELODAT_PROGRAM_DIR})
  endif()
endforeach()
foreach(program ${programs})
  set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
    file(CREATE_LINK ../${VELODAT_PROGRAM_DIR}/${program}
         \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program} SYMBOLIC)")
endforeach()

install(FILES packaging/bash-completion/velodat-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

if(VELODAT_GUI)
  install(FILES src/app/ZirkoSport.png DESTINATION ${VELODAT_PROGRAM_DIR})
  install(DIRECTORY docs/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velodat/help)
  install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations/
          DESTINATION ${VELODAT_PROGRAM_DIR}/translations FILES_MATCHING PATTERN "*.qm")
  # Language files written by the libraries' builds into the program folder.
  install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/lang/ DESTINATION ${VELODAT_PROGRAM_DIR}/lang
          OPTIONAL)

  install(FILES packaging/velodat.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/velodat-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME velodat.xml)
  set(icons ${CMAKE_BINARY_DIR}/icons)
  add_custom_command(OUTPUT ${icons}/256x256/apps/velodat.png
                     COMMAND velodat-make-icons ${icons} DEPENDS velodat-make-icons VERBATIM)
  add_custom_target(velodat_icons ALL DEPENDS ${icons}/256x256/apps/velodat.png)
  install(DIRECTORY ${icons}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

# What `make run` builds: the programs, the libraries they load, what they find beside
# themselves (pictures, help, languages, translations) and the demo tools of
# scripts/run-demo.sh, which live with the tests. The tests and benchmarks are left to `make test`.
add_custom_target(velodat_programs)
foreach(target ${programs} ${libraries} velodat_assets tav5setup_lang velodat_icons
               velodat-demo-image velodat-demo-vx)
  if(TARGET ${target})
    add_dependencies(velodat_programs ${target})
  endif()
endforeach()
