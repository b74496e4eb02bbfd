/* Gathers the globals and the static constructors of the driver and the board, so that a restart can renew them. */
SECTIONS {
  .driver_state : ALIGN(64) {
    driverStateBegin = .;
    *_objects.dir/*(.data .data.* .bss .bss.*)
    driverStateEnd = .;
  }
  .driver_constructors : ALIGN(8) {
    driverConstructorsBegin = .;
    KEEP(*_objects.dir/*(.init_array))
    driverConstructorsEnd = .;
  }
} INSERT AFTER .data;
