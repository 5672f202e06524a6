#pragma once
// A request the calculator does not take (an unknown family, a text that is no
// number, a value outside a family's range), with the message that says why.
// Every front-end shows the message as it stands; the command line exits with
// its usage code.

#include <stdexcept>

namespace karvon {

class TRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace karvon
