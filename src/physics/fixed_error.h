// Typed failures of the fixed-point arithmetic: division by zero and an argument outside
// an operation's domain (square root of a negative number).
// Dependencies: the standard library only. Threads: any.
#pragma once

#include <stdexcept>

namespace physics {

/// Base of every failure raised by Fixed and the fixed-point vectors.
class FixedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A division whose divisor is zero (also `normalized` of the zero vector).
class DivisionByZeroError : public FixedError {
 public:
  DivisionByZeroError() : FixedError("Fixed: division by zero") {}
};

/// An argument outside the operation's domain, e.g. the square root of a negative value.
class ArgumentOutOfRangeError : public FixedError {
 public:
  explicit ArgumentOutOfRangeError(const char* what) : FixedError(what) {}
};

}  // namespace physics
