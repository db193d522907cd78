// What the peer lexers share: the token record and the type strings, the
// same as vor's, and the reserved words. Nothing here comes from vor's
// headers, so the peers build beside any version of them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace peer {

struct Token {
  std::string_view Type;
  std::string Literal;
};

inline constexpr std::string_view kIllegal = "ILLEGAL";
inline constexpr std::string_view kEndOfFile = "EOF";
inline constexpr std::string_view kIdent = "IDENT";
inline constexpr std::string_view kInt = "INT";
inline constexpr std::string_view kAssign = "=";
inline constexpr std::string_view kEqual = "==";
inline constexpr std::string_view kBang = "!";
inline constexpr std::string_view kNotEqual = "!=";

struct Keyword {
  std::string_view text;
  std::string_view type;
};

inline constexpr std::array<Keyword, 7> kKeywords = {{{"fn", "FUNCTION"},
                                                      {"let", "LET"},
                                                      {"if", "IF"},
                                                      {"else", "ELSE"},
                                                      {"return", "RETURN"},
                                                      {"true", "TRUE"},
                                                      {"false", "FALSE"}}};

inline std::string_view typeOfWord(std::string_view word) {
  for (const Keyword& keyword : kKeywords) {
    if (keyword.text == word) {
      return keyword.type;
    }
  }
  return kIdent;
}

// A byte as a code point in UTF-8.
inline std::string CharacterOf(unsigned char byte) {
  if (byte < 0x80) {
    return std::string(1, static_cast<char>(byte));
  }
  const char utf8[2] = {static_cast<char>(0xC0 | (byte >> 6)),
                        static_cast<char>(0x80 | (byte & 0x3F))};
  return std::string(utf8, 2);
}

}  // namespace peer
