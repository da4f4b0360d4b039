# Cross-builds for 64-bit Arm Linux with Debian's cross compiler, against the arm64 development
# packages installed beside the native ones (scripts/setup --arm64) and Bullet and Recast/Detour
# built without fused multiply-adds (scripts/build-arm64-libraries). The built programs run under
# user-mode emulation: CTest, test discovery and the tests that start `korvin` go through it.
#
#   cmake -S . -B build-arm64 -G Ninja --toolchain cmake/aarch64-linux-gnu.cmake \
#     -DCMAKE_PREFIX_PATH=$PWD/build-arm64-libraries/prefix
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The arm64 packages live in the same tree as the native ones, under their own multiarch folder;
# the native folder is kept out so nothing of the build machine's architecture is ever linked.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The loader and libraries of the arm64 packages under /, never the cross compiler's own copies
# in /usr/aarch64-linux-gnu: mixing those with the arm64 libc hangs in the first new thread.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)

# Google Benchmark is not installed for arm64: speed is measured natively.
set(KORVIN_BENCH OFF CACHE BOOL "Build the benchmarks")
