#include "token/token.hpp"

namespace token {

int TokenCount() { return 1; }

}  // namespace token
