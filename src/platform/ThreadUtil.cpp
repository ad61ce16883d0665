/*
 * Keeps the recorded thread id in one atomic, so threads can ask while it is being recorded.
 */
#include "src/platform/ThreadUtil.h"

namespace thimbra {

void ThreadUtil::InitMainThread() { mainThreadId_ = std::this_thread::get_id(); }

bool ThreadUtil::IsCurrentMainThread() { return mainThreadId_.load() == std::this_thread::get_id(); }

std::thread::id ThreadUtil::mainThreadId() { return mainThreadId_.load(); }

}  // namespace thimbra
