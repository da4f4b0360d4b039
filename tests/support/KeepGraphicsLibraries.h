#pragma once

// Under the address sanitizer: the OpenGL driver (Mesa's, for one) is a library loaded when the
// first context is made and unloaded with the display. Unloaded, its globals go with it, so what
// they still point to reads as leaked from a module nobody can name, and no suppression can tell
// it from a leak of ours. A test program that opens windows includes this once (in one source):
// a context is made before the tests and every library it brought in is kept loaded to the end;
// the driver's memory then stays reachable, and what is left to report comes from a library with
// a name (tests/platform/window/lsan.supp) or from us.
#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <string>
#include <vector>

#include "platform/window/GlContext.h"

namespace testsupport {

class KeepGraphicsLibrariesLoaded : public ::testing::Environment {
 public:
  void SetUp() override {
    // Without any way to make a context there is no driver to keep.
    auto context = window::GlContext::Create("libraries", 16, 16, false);
    if (!context) return;
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* names) {
          if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
            static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
          }
          return 0;
        },
        &loaded);
    // RTLD_NOLOAD loads nothing new: it only marks what is there as never to be unloaded.
    for (const std::string& name : loaded) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
};

[[maybe_unused]] inline ::testing::Environment* const kKeepGraphicsLibraries =
    ::testing::AddGlobalTestEnvironment(new KeepGraphicsLibrariesLoaded);

}  // namespace testsupport

#endif
