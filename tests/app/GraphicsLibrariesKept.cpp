// Under the address sanitizer, as in the window's own tests: the OpenGL driver is unloaded with
// the display, and what its globals still pointed to would then read as leaked from a module
// without a name. The runs here that open a window keep every library the first context brought
// in loaded to the end, so only named libraries (tests/platform/window/lsan.supp, which
// scripts/test hands to every suite) or we ourselves can show up.
#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <string>
#include <vector>

#include "platform/window/Display.h"
#include "platform/window/GlContext.h"

namespace {

class KeepGraphicsLibrariesLoaded : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!window::DisplayAvailable()) return;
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

[[maybe_unused]] ::testing::Environment* const kKeep =
    ::testing::AddGlobalTestEnvironment(new KeepGraphicsLibrariesLoaded);

}  // namespace

#endif
