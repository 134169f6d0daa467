// Reads the bytes behind a transformed internal id (see Catalog.h for the forms). Internal to the catalog.
#pragma once

#include <functional>
#include <string>

namespace catalog {

struct Content {
  bool ok = false;
  std::string bytes;
  std::string error;  // why it could not be read, naming the id
};

// Local forms call `done` before returning. URLs are fetched on a worker thread and `done` runs on the main
// thread through the engine's frame pump; without a running engine they fail at once. Main thread.
void ReadContent(const std::string& id, std::function<void(Content)> done);

// Cancels running fetches and waits for their threads; their callbacks never run.
void CancelFetches();

}  // namespace catalog
