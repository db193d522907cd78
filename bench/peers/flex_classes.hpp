// The classes of token that the flex scanner (flex_lexer.l) returns, and
// what it exports, by its prefix: shared by the scanner and its peer.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace peer::flex {

// 0 is flex's own: the end of the buffer. An operator or a delimiter is
// kOperator and its place in kOperatorTypes.
enum Class : int { kEnd = 0, kZero, kWord, kNumber, kOther, kOperator };

// Each operator's and delimiter's type, its own text, in the order of the
// scanner's rules.
inline constexpr std::array<std::string_view, 16> kOperatorTypes = {
    "==", "!=", "=", "!", "+", "-", "*", "/",
    "<",  ">",  ",", ";", "(", ")", "{", "}"};

}  // namespace peer::flex

using yyscan_t = void*;
struct yy_buffer_state;
int peerflexlex_init(yyscan_t* scanner);
int peerflexlex_destroy(yyscan_t scanner);
yy_buffer_state* peerflex_scan_buffer(char* base, std::size_t size,
                                      yyscan_t scanner);
int peerflexlex(yyscan_t scanner);
char* peerflexget_text(yyscan_t scanner);
int peerflexget_leng(yyscan_t scanner);
