/*
 * Maps reserved words to token types and looks whole words up in that map.
 */
#include "token/token.hpp"

namespace token {

const std::unordered_map<std::string_view, TokenType> Keywords = {
    {"fn", kFunction},   {"let", kLet},   {"if", kIf},       {"else", kElse},
    {"return", kReturn}, {"true", kTrue}, {"false", kFalse},
};

std::optional<TokenType> LookupKeyword(std::string_view word) {
  const auto entry = Keywords.find(word);
  if (entry == Keywords.end()) {
    // Matching is by exact bytes, so "Let" yields nothing.
    return std::nullopt;
  }
  return entry->second;
}

}  // namespace token
