// The threads that run the pages' messages. A message never waits behind another (a handler may
// wait for a page's answer, which comes as a later message): a message goes to an idle thread,
// or a new one starts. Threads are kept a while after their last message, so a busy page's calls
// do not each pay for a thread's start.
#pragma once

#include <functional>

namespace webwin {

// Runs the job on a message thread; false when no thread could be started for it.
bool runOnMessageThread(std::function<void()> job);

}  // namespace webwin
