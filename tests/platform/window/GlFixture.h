#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/window/GlContext.h"

namespace windowtest {

// A hidden 320x240 OpenGL context, made current; the test skips itself where no display is.
class GlFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override {
    std::string error;
    gl_ = window::GlContext::Create("test", kWidth, kHeight, false, &error);
    if (!gl_) GTEST_SKIP() << "no OpenGL display here (" << error << "); run under xvfb-run";
    gl_->MakeCurrent();
  }
  void TearDown() override { gl_.reset(); }

  std::unique_ptr<window::GlContext> gl_;
};

}  // namespace windowtest
