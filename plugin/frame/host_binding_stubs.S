// Binding stubs, the import slots and their continuation thunks.
//
// Slot i starts out pointing at stub i. A stub pushes its index and enters the
// common path, which saves every register and the flags, asks
// shoplink_bind_slot(i) for the host function, restores everything and
// continues into that function exactly as if the caller had called it. When
// the host lacks the function the call returns 0 instead.
//
// Thunk i jumps through slot i; it is a fixed code address for slot i.

#define SLOT_COUNT 124
#define CODE_SIZE 16

#if defined(__x86_64__) && defined(__ELF__)

        .text
        .balign CODE_SIZE
        .globl shoplink_binding_stubs
        .hidden shoplink_binding_stubs
shoplink_binding_stubs:
        .set index, 0
        .rept SLOT_COUNT
        .balign CODE_SIZE
        pushq $index
        jmp binding_common
        .set index, index + 1
        .endr

        // Stack on entry: [rsp] = index, [rsp+8] = the caller's return address.
binding_common:
        pushq %rbp
        movq %rsp, %rbp
        pushfq
        pushq %rax
        pushq %rdi
        pushq %rsi
        pushq %rdx
        pushq %rcx
        pushq %r8
        pushq %r9
        pushq %r10
        subq $128, %rsp
        andq $-16, %rsp
        movdqu %xmm0, 0(%rsp)
        movdqu %xmm1, 16(%rsp)
        movdqu %xmm2, 32(%rsp)
        movdqu %xmm3, 48(%rsp)
        movdqu %xmm4, 64(%rsp)
        movdqu %xmm5, 80(%rsp)
        movdqu %xmm6, 96(%rsp)
        movdqu %xmm7, 112(%rsp)
        movq 8(%rbp), %rdi
        call shoplink_bind_slot@PLT
        testq %rax, %rax
        jnz 1f
        leaq binding_null_return(%rip), %rax
1:      movq %rax, 8(%rbp)
        movdqu 0(%rsp), %xmm0
        movdqu 16(%rsp), %xmm1
        movdqu 32(%rsp), %xmm2
        movdqu 48(%rsp), %xmm3
        movdqu 64(%rsp), %xmm4
        movdqu 80(%rsp), %xmm5
        movdqu 96(%rsp), %xmm6
        movdqu 112(%rsp), %xmm7
        leaq -72(%rbp), %rsp
        popq %r10
        popq %r9
        popq %r8
        popq %rcx
        popq %rdx
        popq %rsi
        popq %rdi
        popq %rax
        popfq
        popq %rbp
        // The index slot now holds the target: return into it.
        ret

binding_null_return:
        xorl %eax, %eax
        ret

        .balign CODE_SIZE
        .globl shoplink_continue_thunks
        .hidden shoplink_continue_thunks
shoplink_continue_thunks:
        .set index, 0
        .rept SLOT_COUNT
        .balign CODE_SIZE
        jmp *(shoplink_host_slots + 8 * index)(%rip)
        .set index, index + 1
        .endr

        .data
        .balign 8
        .globl shoplink_host_slots
        .hidden shoplink_host_slots
shoplink_host_slots:
        .set index, 0
        .rept SLOT_COUNT
        .quad shoplink_binding_stubs + CODE_SIZE * index
        .set index, index + 1
        .endr

        .section .note.GNU-stack,"",@progbits

#elif defined(__i386__) && defined(_WIN32)

        .text
        .balign CODE_SIZE
        .globl _shoplink_binding_stubs
_shoplink_binding_stubs:
        .set index, 0
        .rept SLOT_COUNT
        .balign CODE_SIZE
        pushl $index
        jmp binding_common
        .set index, index + 1
        .endr

        // Stack on entry: [esp] = index, [esp+4] = the caller's return address.
        // ECX (a method's object) and EDX survive with every other register.
binding_common:
        pushfl
        pushal
        movl 36(%esp), %eax
        pushl %eax
        call _shoplink_bind_slot
        addl $4, %esp
        testl %eax, %eax
        jnz 1f
        movl $binding_null_return, %eax
1:      movl %eax, 36(%esp)
        popal
        popfl
        // The index slot now holds the target: return into it.
        ret

binding_null_return:
        xorl %eax, %eax
        ret

        .balign CODE_SIZE
        .globl _shoplink_continue_thunks
_shoplink_continue_thunks:
        .set index, 0
        .rept SLOT_COUNT
        .balign CODE_SIZE
        jmp *(_shoplink_host_slots + 4 * index)
        .set index, index + 1
        .endr

        .data
        .balign 4
        .globl _shoplink_host_slots
_shoplink_host_slots:
        .set index, 0
        .rept SLOT_COUNT
        .long _shoplink_binding_stubs + CODE_SIZE * index
        .set index, index + 1
        .endr

#else
#error "binding stubs exist for x86-64 ELF and 32-bit Windows only"
#endif
