# Compiler, linker, cache and sanitizer settings shared by every target.

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()

find_program(JS_CCACHE ccache)
if(JS_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${JS_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${JS_CCACHE})
endif()

find_program(JS_LLD ld.lld)
if(JS_LLD)
    add_link_options(-fuse-ld=lld)
endif()

set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 12)

# Narrow literals are GBK bytes in the binary, as the program's texts must be.
# The assembly goes to the assembler through a pipe, not a file.
add_compile_options(
    -pipe -finput-charset=UTF-8
    $<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=GBK>
    $<$<COMPILE_LANGUAGE:CXX>:-fno-char8_t>
    -Wall -Wextra -Werror=address-of-packed-member
    -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)

# -Og rather than -O1: the sanitized code compiles in two thirds of the
# time and the tests run nearly as fast. Memory checks are calls rather
# than inline code: the same checks in a tenth less compile time. No
# use-after-return frames: the runtime checks them only when asked
# (detect_stack_use_after_return, off unless set), and the code that
# would move frames to the heap is a fortieth of the objects' code.
if(JS_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined -Og -g1
                        --param=asan-instrumentation-with-call-threshold=0
                        --param=asan-use-after-return=0)
    # Programs are not position independent, and the debug sections are
    # compressed.
    add_link_options(-fsanitize=address,undefined -no-pie
                     -Wl,--compress-debug-sections=zlib)
endif()

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
