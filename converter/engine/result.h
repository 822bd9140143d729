// Errors as values: an engine function that can refuse its input returns a
// Result, whose error carries the text the user is shown.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tonkari {

// A refusal, with the message a front end shows as it stands.
struct Error {
  std::string message;
};

// A value, or the error that prevented it.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Error error) : value_(std::move(error)) {}

  bool ok() const { return value_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() { return std::get<0>(value_); }
  const T& value() const { return std::get<0>(value_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<1>(value_); }

 private:
  std::variant<T, Error> value_;
};

}  // namespace tonkari
