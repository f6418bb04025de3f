// setjmp and longjmp for x64 under the Microsoft calling convention (the
// buffer in rcx, the value in edx). The layout of the buffer, in 8-byte slots:
// rbx rbp rdi rsi r12 r13 r14 r15, the caller's rsp, the return address,
// mxcsr and the x87 control word, then xmm6-xmm15 from slot 12 on.
#include <setjmp.h>

extern "C" {

__attribute__((naked, returns_twice)) int setjmp(jmp_buf) {
  __asm__ volatile(
      "movq %rbx, 0x00(%rcx)\n"
      "movq %rbp, 0x08(%rcx)\n"
      "movq %rdi, 0x10(%rcx)\n"
      "movq %rsi, 0x18(%rcx)\n"
      "movq %r12, 0x20(%rcx)\n"
      "movq %r13, 0x28(%rcx)\n"
      "movq %r14, 0x30(%rcx)\n"
      "movq %r15, 0x38(%rcx)\n"
      "leaq 8(%rsp), %rdx\n"  // the stack pointer as the caller sees it after the return
      "movq %rdx, 0x40(%rcx)\n"
      "movq (%rsp), %rdx\n"
      "movq %rdx, 0x48(%rcx)\n"
      "stmxcsr 0x50(%rcx)\n"
      "fnstcw 0x58(%rcx)\n"
      "movdqu %xmm6, 0x60(%rcx)\n"
      "movdqu %xmm7, 0x70(%rcx)\n"
      "movdqu %xmm8, 0x80(%rcx)\n"
      "movdqu %xmm9, 0x90(%rcx)\n"
      "movdqu %xmm10, 0xA0(%rcx)\n"
      "movdqu %xmm11, 0xB0(%rcx)\n"
      "movdqu %xmm12, 0xC0(%rcx)\n"
      "movdqu %xmm13, 0xD0(%rcx)\n"
      "movdqu %xmm14, 0xE0(%rcx)\n"
      "movdqu %xmm15, 0xF0(%rcx)\n"
      "xorl %eax, %eax\n"
      "ret\n");
}

__attribute__((naked)) void longjmp(jmp_buf, int) {
  __asm__ volatile(
      "movl %edx, %eax\n"
      "testl %eax, %eax\n"  // longjmp(buffer, 0) makes setjmp return 1
      "jnz 1f\n"
      "incl %eax\n"
      "1:\n"
      "movq 0x00(%rcx), %rbx\n"
      "movq 0x08(%rcx), %rbp\n"
      "movq 0x10(%rcx), %rdi\n"
      "movq 0x18(%rcx), %rsi\n"
      "movq 0x20(%rcx), %r12\n"
      "movq 0x28(%rcx), %r13\n"
      "movq 0x30(%rcx), %r14\n"
      "movq 0x38(%rcx), %r15\n"
      "ldmxcsr 0x50(%rcx)\n"
      "fldcw 0x58(%rcx)\n"
      "movdqu 0x60(%rcx), %xmm6\n"
      "movdqu 0x70(%rcx), %xmm7\n"
      "movdqu 0x80(%rcx), %xmm8\n"
      "movdqu 0x90(%rcx), %xmm9\n"
      "movdqu 0xA0(%rcx), %xmm10\n"
      "movdqu 0xB0(%rcx), %xmm11\n"
      "movdqu 0xC0(%rcx), %xmm12\n"
      "movdqu 0xD0(%rcx), %xmm13\n"
      "movdqu 0xE0(%rcx), %xmm14\n"
      "movdqu 0xF0(%rcx), %xmm15\n"
      "movq 0x40(%rcx), %rsp\n"
      "jmpq *0x48(%rcx)\n");
}

}  // extern "C"
