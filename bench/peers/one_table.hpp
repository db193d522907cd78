// A careful hand-written lexer of the same language with the same
// interface as vor's NextToken, for the benchmarks to measure vor's against:
// one 256-entry table gives each byte's action, and each token's type is
// read from the table with it. It owns its text as a std::string and, like
// vor's, reads the 0 that std::string keeps after the last byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "peer_token.hpp"

namespace peer::one_table {

enum class Action : std::uint8_t {
  kIllegal,
  kEnd,
  kSpace,
  kWord,
  kNumber,
  kEquals,
  kBang,
  kSingle,
};

struct Entry {
  Action action = Action::kIllegal;
  std::string_view type;  // for kSingle: the byte's own type
};

constexpr std::array<Entry, 256> makeTable() {
  std::array<Entry, 256> table{};
  table[0] = {Action::kEnd, {}};
  for (const char c : {' ', '\t', '\n', '\r'}) {
    table[static_cast<unsigned char>(c)] = {Action::kSpace, {}};
  }
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
      table[c] = {Action::kWord, {}};
    } else if (c >= '0' && c <= '9') {
      table[c] = {Action::kNumber, {}};
    }
  }
  table['='] = {Action::kEquals, {}};
  table['!'] = {Action::kBang, {}};
  constexpr std::string_view kSingles = "+-*/<>,;(){}";
  for (std::size_t i = 0; i < kSingles.size(); ++i) {
    table[static_cast<unsigned char>(kSingles[i])] = {Action::kSingle,
                                                      kSingles.substr(i, 1)};
  }
  return table;
}

inline constexpr std::array<Entry, 256> kTable = makeTable();

class Lexer {
 public:
  explicit Lexer(std::string text) : text_(std::move(text)) {}

  Token NextToken() {
    const char* bytes = text_.c_str();
    std::size_t at = at_;
    while (kTable[static_cast<unsigned char>(bytes[at])].action ==
           Action::kSpace) {
      ++at;
    }
    const auto first = static_cast<unsigned char>(bytes[at]);
    const Entry& entry = kTable[first];
    const std::size_t start = at;
    switch (entry.action) {
      case Action::kEnd:
        if (at < text_.size()) {
          ++at;  // a 0 inside the text is stepped over
        }
        at_ = at;
        return {kEndOfFile, {}};
      case Action::kWord: {
        do {
          ++at;
        } while (kTable[static_cast<unsigned char>(bytes[at])].action ==
                 Action::kWord);
        at_ = at;
        const std::string_view word(bytes + start, at - start);
        return {typeOfWord(word), std::string(word)};
      }
      case Action::kNumber:
        do {
          ++at;
        } while (kTable[static_cast<unsigned char>(bytes[at])].action ==
                 Action::kNumber);
        at_ = at;
        return {kInt, std::string(bytes + start, at - start)};
      case Action::kEquals:
        if (bytes[at + 1] == '=') {
          at_ = at + 2;
          return {kEqual, std::string(kEqual)};
        }
        at_ = at + 1;
        return {kAssign, std::string(kAssign)};
      case Action::kBang:
        if (bytes[at + 1] == '=') {
          at_ = at + 2;
          return {kNotEqual, std::string(kNotEqual)};
        }
        at_ = at + 1;
        return {kBang, std::string(kBang)};
      case Action::kSingle:
        at_ = at + 1;
        return {entry.type, std::string(entry.type)};
      case Action::kSpace:
      case Action::kIllegal:
        break;
    }
    at_ = at + 1;
    return {kIllegal, CharacterOf(first)};
  }

  std::string TakeInput() {
    at_ = 0;
    return std::move(text_);
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

}  // namespace peer::one_table
