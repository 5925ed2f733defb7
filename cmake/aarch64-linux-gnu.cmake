# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 (multiarch)
# builds of the libraries; test programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The target's libraries are found in /usr/lib/aarch64-linux-gnu (multiarch); headers are shared.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
find_program(_qemu NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
# The arm64 C library and loader come with the multiarch packages (libc6:arm64), as on the target.
set(CMAKE_CROSSCOMPILING_EMULATOR "${_qemu}")
