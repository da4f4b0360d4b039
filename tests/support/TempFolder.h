/*
 * Gives each test its own empty directory under the system's temp path, made on construction and
 * deleted with everything in it on destruction.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder per test, removed afterwards; named after the running test.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    std::string name = "korvin-test";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
      name += std::string("-") + info->test_suite_name() + "-" + info->name();
    }
    // Parameterised tests carry slashes in their names, which would nest folders: Suite/Case/0
    // becomes Suite_Case_0.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    // The process id keeps parallel runs apart, the counter several folders within one test.
    path_ = std::filesystem::temp_directory_path() /
            (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // With an error code given, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
