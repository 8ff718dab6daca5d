// The program's one internal-error exception: raised for programming errors and the
// few input conditions treated the same way. It carries the exact text the module
// gives, and the module's error number where the module numbers its errors.
#pragma once

#include <stdexcept>
#include <string>

namespace qv4 {

class InternalError : public std::runtime_error {
public:
  // An error without a number, e.g. InternalError("FUM.uDVsetMKS() INVALID DVAL WRITE").
  explicit InternalError(const std::string& text) : std::runtime_error(text) {}
  // A numbered error of a module, e.g. InternalError("Numerics", 1, "Pow() domain").
  InternalError(std::string module, int number, const std::string& text)
      : std::runtime_error(text), module_(std::move(module)), number_(number) {}

  const std::string& module() const noexcept { return module_; }  // empty when unnumbered
  int number() const noexcept { return number_; }                  // 0 when unnumbered
  std::string text() const { return what(); }

private:
  std::string module_;
  int number_ = 0;
};

}  // namespace qv4
