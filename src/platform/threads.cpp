// platform/threads.cpp: which thread is the engine's.
#include <thread>

#include "platform/platform.h"

namespace velmarin::platform {

namespace {
// Set while the process starts, on its first thread.
const std::thread::id kMainThread = std::this_thread::get_id();
}  // namespace

bool OnMainThread() { return std::this_thread::get_id() == kMainThread; }

}  // namespace velmarin::platform
