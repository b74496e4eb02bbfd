# Everything that the tools make from assets/ and the board's description. The same for every preset.
add_custom_target(generated_headers)
