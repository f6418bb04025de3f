// Non-local jumps for x64 with the Microsoft calling convention: the buffer
// holds the callee-saved registers (rbx, rbp, rdi, rsi, r12-r15, xmm6-xmm15),
// the stack pointer, the return address and the floating-point control words.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned long long jmp_buf[32] __attribute__((aligned(16)));

__attribute__((returns_twice)) int setjmp(jmp_buf buffer);
[[noreturn]] void longjmp(jmp_buf buffer, int value);

#ifdef __cplusplus
}
#endif
