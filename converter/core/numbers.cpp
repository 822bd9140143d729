#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace tonkari {
namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Walks a text while skipping blanks, tabs and line feeds.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) { skip(); }
  bool done() const { return pos_ >= text_.size(); }
  char peek() const { return done() ? '\0' : text_[pos_]; }
  void next() {
    ++pos_;
    skip();
  }

 private:
  void skip() {
    while (pos_ < text_.size() && IsSkipped(text_[pos_])) ++pos_;
  }
  std::string_view text_;
  size_t pos_ = 0;
};

double ReadRadix(Reader& in, int radix) {
  double value = 0;
  for (;; in.next()) {
    const char c = Upper(in.peek());
    int digit = -1;
    if (IsDigit(c)) digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0 || digit >= radix) return value;
    value = value * radix + digit;
  }
}

// Appends the digits at the reader to `out`; returns how many.
int TakeDigits(Reader& in, std::string& out) {
  int n = 0;
  for (; IsDigit(in.peek()); in.next(), ++n) out += in.peek();
  return n;
}

// A number beyond the range of a double: an infinity of its sign when it is
// too large, zero when it is too small.
double OutOfRange(const std::string& number) {
  const bool negative = number[0] == '-';
  const size_t e = number.find('e');
  const size_t start = negative ? 1 : 0;
  const std::string mantissa = number.substr(start, e == std::string::npos ? std::string::npos : e - start);
  // Decimal magnitude of the mantissa: digits before the point (leading zeros
  // aside), or minus the zeros that follow the point.
  const size_t first = mantissa.find_first_not_of("0.");
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  long magnitude = first == std::string::npos ? 0
                   : first < point             ? static_cast<long>(point - first)
                                               : -static_cast<long>(first - point - 1);
  if (e != std::string::npos) {
    const bool down = number[e + 1] == '-';
    const std::string digits = number.substr(e + (down ? 2 : 1));
    const long big = 100000;
    long exponent = digits.size() > 6 ? big : std::stol(digits);
    magnitude += down ? -exponent : exponent;
  }
  if (magnitude <= 0) return 0.0;
  return negative ? -HUGE_VAL : HUGE_VAL;
}

double ReadDecimal(Reader& in) {
  std::string number;  // normalised for from_chars: [-]digits[.digits][e[-]digits]
  if (in.peek() == '+' || in.peek() == '-') {
    if (in.peek() == '-') number += '-';
    in.next();
  }
  int digits = TakeDigits(in, number);
  if (in.peek() == '.') {
    number += '.';
    in.next();
    digits += TakeDigits(in, number);
  }
  if (digits == 0) return 0;
  const char e = Upper(in.peek());
  if (e == 'E' || e == 'D') {
    std::string exponent = "e";
    in.next();
    if (in.peek() == '+' || in.peek() == '-') {
      if (in.peek() == '-') exponent += '-';
      in.next();
    }
    if (TakeDigits(in, exponent) > 0) number += exponent;
  }
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) return OutOfRange(number);
  return value;
}

// Whole numbers of up to 15 digits followed by nothing that could continue
// them: most cells and fields. Nothing when the full rule is needed.
std::optional<double> QuickWhole(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  const size_t first = i;
  long long value = 0;
  while (i < text.size() && IsDigit(text[i]) && i - first < 15) value = value * 10 + (text[i++] - '0');
  if (i == first) return std::nullopt;
  if (i < text.size()) {
    const char c = Upper(text[i]);
    if (IsDigit(c) || IsSkipped(c) || c == '.' || c == 'E' || c == 'D') return std::nullopt;
  }
  return negative ? -static_cast<double>(value) : static_cast<double>(value);
}

// Plain decimal text of a value that is not a whole number below 1E+15.
std::string GeneralPlainDecimal(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  char buf[40];
  // 15 significant digits, correctly rounded: "-d.dddddddddddddde+XX".
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14).ptr;
  std::string_view text(buf, static_cast<size_t>(end - buf));
  const bool negative = text[0] == '-';
  if (negative) text.remove_prefix(1);
  const size_t e = text.find('e');
  std::string digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent >= 15 || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + tail;
  }
  if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  const size_t whole = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

double LeadingNumber(std::string_view text) {
  if (const auto quick = QuickWhole(text)) return *quick;
  Reader in(text);
  if (in.peek() == '&') {
    in.next();
    const char kind = Upper(in.peek());
    if (kind != 'H' && kind != 'O') return 0;
    in.next();
    return ReadRadix(in, kind == 'H' ? 16 : 8);
  }
  return ReadDecimal(in);
}

void DecimalText::assign(std::string_view text) {
  size_ = static_cast<unsigned char>(std::min(text.size(), sizeof chars_));
  std::memcpy(chars_, text.data(), size_);
}

DecimalText PlainDecimalText(double value) {
  DecimalText text;
  if (value == 0) {  // also for -0
    text.assign("0");
  } else if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    // Whole numbers of up to 15 digits are exact: the common case, kept fast.
    text.size_ = static_cast<unsigned char>(
        std::to_chars(text.chars_, text.chars_ + sizeof text.chars_, static_cast<long long>(value)).ptr - text.chars_);
  } else {
    text.assign(GeneralPlainDecimal(value));
  }
  return text;
}

std::string PlainDecimal(double value) { return std::string(PlainDecimalText(value).view()); }

DecimalText LeadingBlankDecimalText(double value) {
  const DecimalText plain = PlainDecimalText(value);
  if (plain.chars_[0] == '-') return plain;
  DecimalText text;
  text.chars_[0] = ' ';
  std::memcpy(text.chars_ + 1, plain.chars_, plain.size_);
  text.size_ = static_cast<unsigned char>(plain.size_ + 1);
  return text;
}

std::string LeadingBlankDecimal(double value) { return std::string(LeadingBlankDecimalText(value).view()); }

double RoundHalfEven(double value) {
  const double lower = std::floor(value);
  const double diff = value - lower;
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

double Truncate(double value) { return std::trunc(value); }

double RoundDown(double value) { return std::floor(value); }

namespace round15_detail {

double RoundRareCase(double x) {
  const double a = std::fabs(x);
  // Outside the fast range: write the plain decimal text and read it back.
  if (!(a >= 1.0 && a < 1e15)) return LeadingNumber(PlainDecimal(x));
  int exponent = 0;
  while (exponent < 14 && a >= kPow10[exponent + 1]) ++exponent;
  const double scale = kPow10[14 - exponent];
  const double product = a * scale;
  const double whole = static_cast<double>(static_cast<int64_t>(product));
  // The rounded product lies exactly halfway: the exact product (the rounded
  // one plus its error, from fma) decides, and an exact half goes to even.
  const double error = std::fma(a, scale, -product);
  const bool up = error > 0 || (error == 0 && std::fmod(whole, 2.0) != 0);
  return std::copysign((up ? whole + 1 : whole) / scale, x);
}

}  // namespace round15_detail

}  // namespace tonkari
