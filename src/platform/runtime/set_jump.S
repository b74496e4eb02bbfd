// setjmp and longjmp, with which libpng and FreeType leave a failed decode. They save the registers that a System V
// function preserves; no jump crosses a UEFI call.

  .section .text._setjmp, "ax"
  .globl _setjmp
_setjmp:
  mov %rbx, 0(%rdi)
  mov %rbp, 8(%rdi)
  mov %r12, 16(%rdi)
  mov %r13, 24(%rdi)
  mov %r14, 32(%rdi)
  mov %r15, 40(%rdi)
  lea 8(%rsp), %rax
  mov %rax, 48(%rdi)
  mov (%rsp), %rax
  mov %rax, 56(%rdi)
  xor %eax, %eax
  ret

  .section .text.longjmp, "ax"
  .globl longjmp
longjmp:
  mov %esi, %eax
  cmp $1, %eax  // A value of 0 arrives as 1.
  adc $0, %eax
  mov 0(%rdi), %rbx
  mov 8(%rdi), %rbp
  mov 16(%rdi), %r12
  mov 24(%rdi), %r13
  mov 32(%rdi), %r14
  mov 40(%rdi), %r15
  mov 48(%rdi), %rsp
  jmp *56(%rdi)

  .section .note.GNU-stack, "", @progbits
