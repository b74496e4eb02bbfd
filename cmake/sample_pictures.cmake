# Pictures from an independent encoder, for the tests of our decoders (tests/kit/sample_pictures.h).
add_custom_command(
  OUTPUT ${GENERATED}/sample_pictures.inc
  COMMAND ${PYTHON} -B ${ROOT}/tests/kit/make_samples.py ${GENERATED}/sample_pictures.inc
  DEPENDS ${ROOT}/tests/kit/make_samples.py
  COMMENT "Making the sample pictures")
add_custom_target(sample_pictures DEPENDS ${GENERATED}/sample_pictures.inc)
add_dependencies(generated_headers sample_pictures)
