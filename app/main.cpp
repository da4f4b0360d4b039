/*
 * Hands RunKorvin the arguments after the program name, none if argc is 0, and returns its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Runner.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return app::RunKorvin(args, std::cout, std::cerr);
}
