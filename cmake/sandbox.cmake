# The driver and the board as Linux programs.
find_package(GTest REQUIRED)

set(SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all)
add_compile_options(${WARNINGS} ${SANITIZERS} -Og -g1 -fno-omit-frame-pointer)
add_link_options(${SANITIZERS} -fuse-ld=mold -Wl,--warn-unresolved-symbols)

add_library(driver STATIC ${DRIVER_SOURCES})
target_compile_options(driver PRIVATE ${DRIVER_LANGUAGE})
add_dependencies(driver generated_headers)
