/* A firmware image: a page left for the PE headers, then code, constants and variables on pages of their own, so that
   no page is both writable and executable. tools/elf_to_pe.py makes a PE section of each segment. */
ENTRY(ImageStart)

PHDRS {
  code PT_LOAD FLAGS(5);
  constants PT_LOAD FLAGS(4);
  variables PT_LOAD FLAGS(6);
  link_tables PT_LOAD FLAGS(0);
}

SECTIONS {
  .text 0x1000 : { *(.text .text.*) *(.plt .plt.*) } :code

  . = ALIGN(0x1000);
  .rodata : { *(.rodata .rodata.*) } :constants

  . = ALIGN(0x1000);
  .data : { *(.data .data.*) *(.got .got.*) } :variables
  .init_array : {
    constructorsBegin = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
    constructorsEnd = .;
  }
  .dynamic : { *(.dynamic) }
  .bss : { *(.bss .bss.* COMMON) }

  /* For the converter, which leaves a segment without access rights out of the image. */
  . = ALIGN(0x1000);
  .rela.dyn : { *(.rela.*) } :link_tables
  .dynsym : { *(.dynsym) }
  .dynstr : { *(.dynstr) }
  .gnu.hash : { *(.gnu.hash) }

  /DISCARD/ : { *(.eh_frame .note.* .comment .interp) }
}
