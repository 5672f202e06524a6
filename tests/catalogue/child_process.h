#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>

namespace karvon::testing_support {

// Runs work in a forked child and returns the text it gave; with asNobody the
// child first becomes the unprivileged user "nobody" (possible only as root).
inline std::string RunInChild(const std::function<std::string()>& work, bool asNobody) {
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(channel[0]);
        constexpr uid_t Nobody = 65534;
        if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(2);
        const std::string result = work();
        const bool sent = ::write(channel[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string result;
    std::array<char, 256> buffer{};
    for (ssize_t n; (n = ::read(channel[0], buffer.data(), buffer.size())) > 0;)
        result.append(buffer.data(), static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the child process failed");
    return result;
}

// Permission bits refuse nothing to root: as root the work runs as "nobody".
inline std::string RunUnprivileged(const std::function<std::string()>& work) {
    if (::geteuid() != 0) return work();
    return RunInChild(work, true);
}

}  // namespace karvon::testing_support
