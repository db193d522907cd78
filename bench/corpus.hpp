// Deterministic corpora for the benchmarks: the same bytes on every run and
// every machine, so that figures from different runs can be compared.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/random.hpp"

namespace vor::bench {

using testing_support::Random;

// The size of each corpus that lexer_bench times, and of the program
// corpus of whole runs (bench/alternate).
inline constexpr std::size_t kCorpusBytes = 16 << 20;

// A name of 1 to 20 letters. One that happens to spell a reserved word gets
// an underscore after it, so that the programs stay programs: a parser of
// them would stop at `if` where a name belongs.
inline void appendIdentifier(std::string& out, Random& random) {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  static constexpr std::array<std::string_view, 7> kReserved = {
      "fn", "let", "true", "false", "if", "else", "return"};
  const std::size_t start = out.size();
  const std::uint32_t length = 1 + random.below(20);
  out += kLetters[random.below(26)];  // lower case first, like real names
  for (std::uint32_t i = 1; i < length; ++i) {
    out += kLetters[random.below(kLetters.size())];
  }
  const std::string_view name = std::string_view(out).substr(start);
  for (const std::string_view reserved : kReserved) {
    if (name == reserved) {
      out += '_';
    }
  }
}

inline void appendInteger(std::string& out, Random& random) {
  out += std::to_string(random.below(random.chance(80) ? 100 : 1000000));
}

inline void appendOperand(std::string& out, Random& random) {
  if (random.chance(60)) {
    appendIdentifier(out, random);
  } else {
    appendInteger(out, random);
  }
}

inline void appendExpression(std::string& out, Random& random, int depth = 0) {
  static constexpr std::array<std::string_view, 8> kOperators = {
      " + ", " - ", " * ", " / ", " < ", " > ", " == ", " != "};
  if (depth < 2 && random.chance(20)) {
    appendIdentifier(out, random);
    out += '(';
    appendExpression(out, random, depth + 1);
    out += ", ";
    appendExpression(out, random, depth + 1);
    out += ')';
  } else if (random.chance(10)) {
    out += random.chance(50) ? "true" : "!false";
  } else {
    appendOperand(out, random);
  }
  if (depth < 3 && random.chance(50)) {
    out += kOperators[random.below(kOperators.size())];
    appendExpression(out, random, depth + 1);
  }
}

// Programs as a user would write them: bindings, functions, conditionals,
// returns, arithmetic, comparisons and calls, one statement a line.
inline std::string programCorpus(std::size_t bytes) {
  Random random;
  std::string out;
  out.reserve(bytes + 256);
  while (out.size() < bytes) {
    out += "let ";
    appendIdentifier(out, random);
    out += " = fn(";
    appendIdentifier(out, random);
    out += ", ";
    appendIdentifier(out, random);
    out += ") {\n";
    const std::uint32_t statements = 1 + random.below(4);
    for (std::uint32_t i = 0; i < statements; ++i) {
      if (random.chance(40)) {
        out += "  if (";
        appendExpression(out, random);
        out += ") {\n    return ";
        appendExpression(out, random);
        out += ";\n  } else {\n    return ";
        appendExpression(out, random);
        out += ";\n  }\n";
      } else {
        out += "  let ";
        appendIdentifier(out, random);
        out += " = ";
        appendExpression(out, random);
        out += ";\n";
      }
    }
    out += "  return ";
    appendExpression(out, random);
    out += ";\n};\n";
  }
  return out;
}

// Words only: keywords, near-keywords and identifiers.
inline std::string wordCorpus(std::size_t bytes) {
  static constexpr std::array<std::string_view, 12> kWords = {
      "fn",    "let",  "if",     "else",   "return", "true",
      "false", "iffy", "letter", "Return", "els",    "falsehood"};
  Random random;
  std::string out;
  out.reserve(bytes + 256);
  while (out.size() < bytes) {
    for (int i = 0; i < 12; ++i) {
      if (random.chance(50)) {
        out += kWords[random.below(kWords.size())];
      } else {
        appendIdentifier(out, random);
      }
      out += ' ';
    }
    out += '\n';
  }
  return out;
}

// Operators and delimiters, mostly packed together.
inline std::string operatorCorpus(std::size_t bytes) {
  static constexpr std::string_view kOperatorBytes = "=!+-*/<>,;(){}";
  Random random;
  std::string out;
  out.reserve(bytes + 256);
  while (out.size() < bytes) {
    for (int i = 0; i < 60; ++i) {
      out += kOperatorBytes[random.below(kOperatorBytes.size())];
      if (random.chance(15)) {
        out += ' ';
      }
    }
    out += '\n';
  }
  return out;
}

// Long names: 16 to 64 letters each (40 on average), a blank between two,
// a line end about every 80 bytes.
inline std::string identifierCorpus(std::size_t bytes) {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  Random random;
  std::string out;
  out.reserve(bytes + 256);
  std::size_t lineStart = 0;
  while (out.size() < bytes) {
    const std::uint32_t length = 16 + random.below(49);
    for (std::uint32_t i = 0; i < length; ++i) {
      out += kLetters[random.below(kLetters.size())];
    }
    if (out.size() - lineStart >= 80) {
      out += '\n';
      lineStart = out.size();
    } else {
      out += ' ';
    }
  }
  return out;
}

// Any byte from 1 to 255, with a line end about every 80 bytes.
inline std::string hostileCorpus(std::size_t bytes) {
  Random random;
  std::string out;
  out.reserve(bytes + 256);
  while (out.size() < bytes) {
    if (random.below(80) == 0) {
      out += '\n';
    } else {
      out += static_cast<char>(1 + random.below(255));
    }
  }
  return out;
}

}  // namespace vor::bench
