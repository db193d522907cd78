// Reference models the fuzz targets compare the real code against. They are
// written for plainness, not speed, and share nothing with the code under
// test but the token model.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "token/token.hpp"

namespace fuzz_support {

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "property violated: %s\n", what);
  std::abort();
}

inline void check(bool holds, const char* what) {
  if (!holds) {
    fail(what);
  }
}

// Builds the text under test from the fuzzer's bytes: mostly raw bytes, but
// also long runs of one byte, so that inputs of a few bytes reach the line
// length limit.
inline std::string buildText(FuzzedDataProvider& data) {
  std::string text;
  while (data.remaining_bytes() > 0) {
    if (data.ConsumeIntegralInRange<int>(0, 31) == 0) {
      // Mostly right at the limit, where an off-by-one would show.
      const auto length =
          data.ConsumeBool()
              ? data.ConsumeIntegralInRange<std::size_t>(65530, 65540)
              : data.ConsumeIntegralInRange<std::size_t>(1, 70000);
      text.append(length,
                  static_cast<char>(data.ConsumeIntegral<unsigned char>()));
    } else {
      text += data.ConsumeRandomLengthString(64);
    }
  }
  return text;
}

constexpr std::size_t kLimit = 65535;

// How a byte stream splits into lines: LF ends a line, one CR before it is
// dropped, a last line without LF is kept (less one final CR), and a line
// whose bytes before the LF (or whose every byte, without LF) exceed the
// limit stops the split.
struct ReferenceSplit {
  std::vector<std::string> lines;
  bool tooLong = false;
  std::size_t tooLongAt = 0;  // where the over-long line starts
};

inline ReferenceSplit splitLines(std::string_view bytes) {
  ReferenceSplit split;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    if (end - start > kLimit) {
      split.tooLong = true;
      split.tooLongAt = start;
      return split;
    }
    std::string line(bytes.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    split.lines.push_back(line);
    start = lf == std::string_view::npos ? bytes.size() : lf + 1;
  }
  return split;
}

inline bool isLetterByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool isDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool isBlankByte(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline std::string utf8Of(unsigned char byte) {
  if (byte < 0x80) {
    return std::string(1, static_cast<char>(byte));
  }
  return {static_cast<char>(0xC0 | (byte >> 6)),
          static_cast<char>(0x80 | (byte & 0x3F))};
}

inline bool isOperatorType(std::string_view type) {
  static constexpr std::string_view kOperators[] = {
      "=", "==", "!", "!=", "+", "-", "*", "/",
      "<", ">",  ",", ";",  "(", ")", "{", "}"};
  for (const std::string_view op : kOperators) {
    if (type == op) {
      return true;
    }
  }
  return false;
}

// Checks one token against the vocabulary and returns the source bytes it
// stands for (an ILLEGAL token mapped back to its byte).
inline std::string sourceOf(std::string_view type, std::string_view literal) {
  if (type == "IDENT") {
    check(!literal.empty(), "IDENT is not empty");
    for (const char c : literal) {
      check(isLetterByte(static_cast<unsigned char>(c)), "IDENT is letters");
    }
    check(!token::Keywords.contains(literal), "IDENT is no keyword");
    return std::string(literal);
  }
  if (type == "INT") {
    check(!literal.empty(), "INT is not empty");
    for (const char c : literal) {
      check(isDigitByte(static_cast<unsigned char>(c)), "INT is digits");
    }
    return std::string(literal);
  }
  if (type == "ILLEGAL") {
    check(!literal.empty() && literal.size() <= 2, "ILLEGAL is one character");
    const auto first = static_cast<unsigned char>(literal[0]);
    unsigned char byte = first;
    if (literal.size() == 2) {
      check(first == 0xC2 || first == 0xC3, "ILLEGAL lead byte");
      byte = static_cast<unsigned char>(
          ((first & 0x03) << 6) |
          (static_cast<unsigned char>(literal[1]) & 0x3F));
    }
    check(utf8Of(byte) == literal, "ILLEGAL is the UTF-8 of one byte");
    check(byte != 0 && !isLetterByte(byte) && !isDigitByte(byte) &&
              !isBlankByte(byte) &&
              !isOperatorType(
                  std::string_view(reinterpret_cast<const char*>(&byte), 1)),
          "ILLEGAL byte begins no token");
    return std::string(1, static_cast<char>(byte));
  }
  if (isOperatorType(type)) {
    check(literal == type, "operator literal is its type");
    return std::string(literal);
  }
  const auto keyword = token::Keywords.find(literal);
  check(keyword != token::Keywords.end() && keyword->second == type,
        "a keyword token carries its keyword");
  return std::string(literal);
}

// The bytes the tokens of `text` must spell: up to the first 0 byte, without
// white space.
inline std::string visibleBytes(std::string_view text) {
  std::string visible;
  for (const char c : text.substr(0, text.find('\0'))) {
    if (!isBlankByte(static_cast<unsigned char>(c))) {
      visible += c;
    }
  }
  return visible;
}

}  // namespace fuzz_support
