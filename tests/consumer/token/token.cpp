#include "token/token.hpp"

namespace consumer {

int TokenCount() { return 1; }

}  // namespace consumer
