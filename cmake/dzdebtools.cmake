# Run by cpack before it makes the .deb: the package's dependencies come from
# dpkg-shlibdeps (package dpkg-dev), which needs the file utility (package
# file). Without them the package would be made without any Depends.
foreach(werkzeug file dpkg-shlibdeps)
  find_program(DZ_DEB_${werkzeug} ${werkzeug})
  if(NOT DZ_DEB_${werkzeug})
    message(FATAL_ERROR "cpack: ${werkzeug} is not installed; the package would have no dependencies. "
                        "Install the packages file and dpkg-dev (scripts/setup does), then run cpack again.")
  endif()
endforeach()
