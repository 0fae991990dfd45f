/* Exits 0 when this machine lets a 64-bit process run 32-bit code, as Wine's WoW64 mode
 * needs: a far call through the 32-bit user code segment (selector 0x23) into code that
 * returns at once. Some kernels and hypervisors switch that segment off; the call then
 * faults, and this prints why and exits 1. Built and run by scripts/wine32_root.sh. */
#define _GNU_SOURCE
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static void on_fault(int sig) {
  (void)sig;
  static const char why[] = "the kernel does not let 64-bit processes run 32-bit code (a far call to the 32-bit code segment faults)\n";
  if (write(2, why, sizeof why - 1) < 0) _exit(1);
  _exit(1);
}

int main(void) {
#if defined(__x86_64__)
  signal(SIGSEGV, on_fault);
  signal(SIGBUS, on_fault);
  signal(SIGILL, on_fault);
  /* 32-bit code sees only the low half of the stack pointer: give it a stack below 4 GiB. */
  char* stack = mmap(NULL, 65536, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  if (stack == MAP_FAILED) {
    fputs("no memory below 4 GiB for a 32-bit stack\n", stderr);
    return 1;
  }
  unsigned long top = (unsigned long)(stack + 65536 - 64);
  unsigned int result = 0;
  __asm__ volatile(
      "mov %%rsp, %%r12\n"
      "mov %1, %%rsp\n"
      "lea 1f(%%rip), %%rax\n"
      "sub $16, %%rsp\n"
      "movl %%eax, (%%rsp)\n"
      "movl $0x23, 4(%%rsp)\n"
      "lcall *(%%rsp)\n"
      "mov %%r12, %%rsp\n"
      "jmp 2f\n"
      ".code32\n"
      "1: movl $32, %%eax\n"
      "lret\n"
      ".code64\n"
      "2:\n"
      : "=a"(result)
      : "r"(top)
      : "r12", "memory");
  return result == 32 ? 0 : 1;
#else
  fputs("not an x86_64 machine\n", stderr);
  return 1;
#endif
}
