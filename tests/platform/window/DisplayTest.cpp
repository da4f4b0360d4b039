#include "platform/window/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DisplayTest, SdlsDriversThatDrawNowhereVisibleDoNotCountAsADisplay) {
  for (const char* driver : {"offscreen", "dummy"}) {
    ScopedEnv forced("SDL_VIDEODRIVER", driver);
    EXPECT_FALSE(window::DisplayAvailable()) << driver;
  }
}

TEST(DisplayTest, AskingTwiceGivesTheSameAnswer) { EXPECT_EQ(window::DisplayAvailable(), window::DisplayAvailable()); }

}  // namespace
