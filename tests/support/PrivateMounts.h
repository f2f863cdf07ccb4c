#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

// Gives the calling process mount points of its own, so that a test can
// mount a small tmpfs there as a full disk. Root unshares its mount
// namespace; another user first enters a user namespace of its own (Debian
// allows that by default), in which it may mount, keeping its uid and gid.
// Call it in a forked child (childprocess::run): a process with threads
// cannot enter a user namespace. False when neither works (a chroot, a
// system that forbids user namespaces).
namespace privatemounts {

inline bool writeWhole(const char *file, const std::string &text)
{
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (fd >= 0)
        ::close(fd);
    return written;
}

inline bool enter()
{
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        const std::string uid = std::to_string(::geteuid());
        const std::string gid = std::to_string(::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeWhole("/proc/self/setgroups", "deny")
            || !writeWhole("/proc/self/uid_map", uid + ' ' + uid + " 1")
            || !writeWhole("/proc/self/gid_map", gid + ' ' + gid + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace privatemounts
