#pragma once

#include <string>

namespace DiboRecords {

// Record ids in the UUID version 7 text form: they sort (as text) in the order this
// process made them, so "earlier" on a board is an index order, and they stay unique
// across several instances sharing one database.
std::string NewDataId();

}  // namespace DiboRecords
