# Turns the settings file that FW_DEPLOYMENT names into the definitions behind crypto/content/deployment.h.

set(FW_DEPLOYMENT ${CMAKE_CURRENT_LIST_DIR}/DevelopmentDeployment.cmake
    CACHE FILEPATH "The file with the deployment's key shares, cipher constants and help site")

# Rewrites the hexadecimal setting as a C++ list of bytes, after checking that it has that many.
function(fw_deployment_bytes setting count)
  string(JOIN "" digits ${${setting}})
  string(LENGTH "${digits}" length)
  math(EXPR expected "2 * ${count}")
  if(NOT digits MATCHES "^[0-9A-Fa-f]+$" OR NOT length EQUAL expected)
    message(FATAL_ERROR "${FW_DEPLOYMENT}: ${setting} must be ${expected} hexadecimal digits")
  endif()
  string(REGEX REPLACE "(..)" "0x\\1, " bytes ${digits})
  string(REGEX REPLACE ", $" "" bytes ${bytes})
  set(${setting} ${bytes} PARENT_SCOPE)
endfunction()

# Adds the definitions to the library.
function(fw_add_deployment library)
  include(${FW_DEPLOYMENT})
  if(NOT FW_HELP_SITE MATCHES "^https?://[^/\"\\ ]+$")
    message(FATAL_ERROR "${FW_DEPLOYMENT}: FW_HELP_SITE must be a scheme and a host")
  endif()
  fw_deployment_bytes(FW_FIXED_IV 16)
  fw_deployment_bytes(FW_PASS_PHRASE_SALT 8)
  fw_deployment_bytes(FW_PASS_PHRASE_KEY_TAIL 4)
  fw_deployment_bytes(FW_KEY_FILLER 1)
  fw_deployment_bytes(FW_IV_FILLER 1)
  foreach(share 1 2 3)
    fw_deployment_bytes(FW_CATALOG_SHARE_${share} 217)
    fw_deployment_bytes(FW_INSTALLED_FLAVOR_SHARE_${share} 217)
  endforeach()

  configure_file(${PROJECT_SOURCE_DIR}/src/crypto/content/deployment.cpp.in ${FW_GENERATED_DIR}/deployment.cpp @ONLY)
  target_sources(${library} PRIVATE ${FW_GENERATED_DIR}/deployment.cpp)
endfunction()
