#pragma once

#include "storage/Storage.h"

namespace DiboRecords {

// Gives a record its id and its time of arrival (unix seconds).
StoredRecord MakeStoredRecord(const NewRecord& record);

// Throws when the database was made by a newer build than this one.
void CheckSchemaVersion(int version);

}  // namespace DiboRecords
