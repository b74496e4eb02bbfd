# The certificate against which downloaded updates are checked. A product names its own; any other build makes a key
# that never leaves the build folder, and signs the sample updates with that.
set(UPDATE_CERTIFICATE "" CACHE FILEPATH "The PEM certificate of the key that signs update drivers")
set(SAMPLE_KEY ${GENERATED}/signing/sample.key)
set(SAMPLE_CERTIFICATE ${GENERATED}/signing/sample.crt)

file(MAKE_DIRECTORY ${GENERATED}/signing)
if(NOT EXISTS ${SAMPLE_CERTIFICATE})
  execute_process(COMMAND openssl req -x509 -newkey rsa:2048 -sha256 -nodes -days 3650 -subj "/CN=Sample update key"
                          -keyout ${SAMPLE_KEY} -out ${SAMPLE_CERTIFICATE} ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()

block()
  set(trusted ${SAMPLE_CERTIFICATE})
  if(UPDATE_CERTIFICATE)
    set(trusted ${UPDATE_CERTIFICATE})
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${trusted})
  execute_process(COMMAND openssl x509 -in ${trusted} -outform DER -out ${GENERATED}/signing/certificate.der
                  COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${GENERATED}/signing/certificate.der bytes HEX)
  string(REGEX REPLACE ".." "0x\\0," bytes ${bytes})
  file(CONFIGURE OUTPUT ${GENERATED}/signing/certificate.inc CONTENT "${bytes}\n")
endblock()

# Makes `output`: the PE file `input`, signed with the sample key.
function(sign_sample output input)
  add_custom_command(
    OUTPUT ${output}
    COMMAND sbsign --key ${SAMPLE_KEY} --cert ${SAMPLE_CERTIFICATE} --output ${output} ${input}
    DEPENDS ${input} ${SAMPLE_CERTIFICATE}
    VERBATIM)
endfunction()

# What tests/update/authenticode_test.cpp reads.
block()
  set(folder ${GENERATED}/signing)
  set(maker ${ROOT}/tests/update/make_sample_driver.py)
  foreach(name first second)
    add_custom_command(OUTPUT ${folder}/${name}.efi COMMAND ${PYTHON} -B ${maker} ${folder}/${name}.efi ${name}
                       DEPENDS ${maker})
    sign_sample(${folder}/${name}.signed.efi ${folder}/${name}.efi)
  endforeach()
  add_custom_command(OUTPUT ${folder}/sample.der DEPENDS ${SAMPLE_CERTIFICATE}
                     COMMAND openssl x509 -in ${SAMPLE_CERTIFICATE} -outform DER -out ${folder}/sample.der)
  add_custom_target(signed_samples DEPENDS ${folder}/first.signed.efi ${folder}/second.signed.efi ${folder}/sample.der)
endblock()
