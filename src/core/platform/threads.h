// A thread joined when it goes out of scope. std::jthread where the C++
// library has it; the browser's library lacks it (and starting a thread
// there fails, which the callers take as "work on one thread").
#pragma once

#include <thread>
#include <utility>

namespace orvex::platform {

#if defined(__cpp_lib_jthread)
using JoiningThread = std::jthread;
#else
class JoiningThread {
public:
    JoiningThread() = default;
    template <typename F>
    explicit JoiningThread(F&& f) : thread_(std::forward<F>(f)) {}
    JoiningThread(JoiningThread&&) = default;
    JoiningThread& operator=(JoiningThread&& other) {
        if (thread_.joinable()) thread_.join();
        thread_ = std::move(other.thread_);
        return *this;
    }
    ~JoiningThread() {
        if (thread_.joinable()) thread_.join();
    }
    bool joinable() const { return thread_.joinable(); }
    void join() { thread_.join(); }

private:
    std::thread thread_;
};
#endif

}  // namespace orvex::platform
