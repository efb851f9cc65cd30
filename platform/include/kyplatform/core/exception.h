#pragma once
// The base of every error the platform and the grid raise.

#include <stdexcept>
#include <string>

namespace kycore {

class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& Msg) : std::runtime_error(Msg) {}
  std::string Message() const { return what(); }
};

} // namespace kycore
