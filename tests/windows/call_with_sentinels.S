// Calls a function with its stack arguments and ECX given, with known values
// in EBX, ESI, EDI and EBP, and reports those registers and the stack pointer
// as the call left them. The lazy binding test uses it to see that a binding
// stub restores everything it touches.
//
// struct SentinelCall {          offset
//   void* target;                 0
//   const uint32_t* words;        4   stack arguments, first argument first
//   uint32_t count;               8
//   uint32_t ecx;                12   the object of a method
//   int32_t esp_change;          16   out: ESP after the call minus ESP
//                                      before the arguments were pushed
//   uint32_t ebx, esi, edi, ebp; 20   out: as the call left them
// };
// uint32_t call_with_sentinels(struct SentinelCall* call);  returns EAX

#define SENTINEL_EBX 0xB0B1B2B3
#define SENTINEL_ESI 0x51525354
#define SENTINEL_EDI 0xD1D2D3D4
#define SENTINEL_EBP 0xEBEBEBE0

        .text
        .globl _call_with_sentinels
_call_with_sentinels:
        pushl %ebp
        pushl %ebx
        pushl %esi
        pushl %edi
        movl 20(%esp), %eax
        movl %eax, saved_call
        movl %esp, saved_esp
        movl 8(%eax), %ecx
        movl 4(%eax), %edx
1:      testl %ecx, %ecx
        jz 2f
        decl %ecx
        pushl (%edx,%ecx,4)
        jmp 1b
2:      movl 12(%eax), %ecx
        movl 0(%eax), %eax
        movl $SENTINEL_EBX, %ebx
        movl $SENTINEL_ESI, %esi
        movl $SENTINEL_EDI, %edi
        movl $SENTINEL_EBP, %ebp
        call *%eax
        movl %eax, saved_result
        movl saved_call, %eax
        movl %ebx, 20(%eax)
        movl %esi, 24(%eax)
        movl %edi, 28(%eax)
        movl %ebp, 32(%eax)
        movl %esp, %edx
        subl saved_esp, %edx
        movl %edx, 16(%eax)
        movl saved_esp, %esp
        movl saved_result, %eax
        popl %edi
        popl %esi
        popl %ebx
        popl %ebp
        ret

        .globl _sentinel_values
        .section .rdata
        .balign 4
_sentinel_values:
        .long SENTINEL_EBX, SENTINEL_ESI, SENTINEL_EDI, SENTINEL_EBP

        .bss
        .balign 4
saved_call:
        .space 4
saved_esp:
        .space 4
saved_result:
        .space 4
