#pragma once

#include "ChildProcess.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

// A kill at an exact system call of a process, which no timer can hit: the
// process runs traced (every thread of it), its calls that a filter picks
// are counted as they are entered, and the whole process is killed with
// SIGKILL, as from outside, when the n-th of them is entered, before it is
// made. The work is a function run in a forked child or a program started
// in one. n = 0 kills at no call: the count of a whole run.
namespace callkill {

struct Call {
    pid_t thread = 0;
    long number = -1;
    unsigned long long arguments[4] = {};
};

using Filter = std::function<bool(const Call &)>;

struct Result {
    childprocess::Outcome outcome = childprocess::Outcome::NotStarted;
    int exitCode = -1;
    // Calls the filter picked, up to and with the one killed at.
    int calls = 0;
};

inline bool isRename(const Call &call)
{
    return call.number == SYS_rename || call.number == SYS_renameat || call.number == SYS_renameat2;
}

// Where a descriptor of the thread leads: a file's path, or "pipe:[..]",
// "socket:[..]" and the like.
inline QByteArray descriptorTarget(pid_t thread, unsigned long long fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%d/fd/%llu", int(thread), fd);
    char target[4096];
    const ssize_t length = ::readlink(link, target, sizeof target);
    return length > 0 ? QByteArray(target, int(length)) : QByteArray();
}

inline bool writesFileOrFolder(pid_t thread, unsigned long long fd)
{
    const QByteArray target = descriptorTarget(thread, fd);
    return target.startsWith('/') && !target.startsWith("/dev/") && !target.startsWith("/proc/");
}

inline bool opensForWriting(unsigned long long flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

// Every call that changes a file or a folder: an open for writing, a
// write to a file, a rename, an unlink, a cut, a sync, a new folder or
// link, and the copies the kernel makes between files.
inline bool changesFiles(const Call &call)
{
    switch (call.number) {
    case SYS_open: return opensForWriting(call.arguments[1]);
    case SYS_openat: return opensForWriting(call.arguments[2]);
    case SYS_openat2:
    case SYS_creat:
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_rmdir:
    case SYS_truncate:
    case SYS_mkdir:
    case SYS_mkdirat:
    case SYS_link:
    case SYS_linkat:
    case SYS_symlink:
    case SYS_symlinkat: return true;
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_pwritev2:
    case SYS_ftruncate:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_fallocate:
    case SYS_sync_file_range: return writesFileOrFolder(call.thread, call.arguments[0]);
    case SYS_copy_file_range: return writesFileOrFolder(call.thread, call.arguments[2]);
    case SYS_sendfile: return writesFileOrFolder(call.thread, call.arguments[0]);
    default: return false;
    }
}

namespace detail {

// Kills the child once the time is up, so that a child that hangs without
// making a call still ends the wait.
class Watchdog {
public:
    Watchdog(pid_t child, std::chrono::milliseconds limit)
        : m_thread([this, child, limit] {
            std::unique_lock lock(m_mutex);
            if (!m_ended.wait_for(lock, limit, [this] { return m_done; })) {
                m_fired = true;
                ::kill(child, SIGKILL);
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    bool fired() const { return m_fired; }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::atomic<bool> m_fired = false;
    std::thread m_thread;
};

inline Result trace(pid_t child, const Filter &filter, int n, std::chrono::milliseconds limit)
{
    Result result;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        return result;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC);
    Watchdog watchdog(child, limit);
    std::set<pid_t> known{child};
    std::set<pid_t> inCall;
    bool killed = false;
    ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
    for (;;) {
        const pid_t thread = ::waitpid(-1, &status, __WALL);
        if (thread < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            known.erase(thread);
            // The leader's end is told once every thread of it has ended.
            if (thread == child) {
                if (watchdog.fired())
                    result.outcome = childprocess::Outcome::TimedOut;
                else if (killed)
                    result.outcome = childprocess::Outcome::Killed;
                else if (WIFEXITED(status))
                    result = {childprocess::Outcome::Exited, WEXITSTATUS(status), result.calls};
                else
                    result.outcome
                        = WTERMSIG(status) == SIGKILL ? childprocess::Outcome::Killed : childprocess::Outcome::Exited;
                break;
            }
            continue;
        }
        if (!WIFSTOPPED(status))
            continue;
        const int signal = WSTOPSIG(status);
        long deliver = 0;
        if (signal == (SIGTRAP | 0x80)) {
            if (!inCall.erase(thread)) {
                inCall.insert(thread);
                user_regs_struct registers{};
                ::ptrace(PTRACE_GETREGS, thread, nullptr, &registers);
                Call call{
                    thread, long(registers.orig_rax), {registers.rdi, registers.rsi, registers.rdx, registers.r10}};
                if (!killed && filter(call) && ++result.calls == n) {
                    killed = true;
                    ::kill(child, SIGKILL);
                    continue;
                }
            }
        } else if ((status >> 16) != 0) {
            // A new thread or an exec: nothing to hand on.
        } else if (signal == SIGSTOP && known.insert(thread).second) {
            // A new thread's first stop.
        } else {
            deliver = signal; // the child's own signal goes on to it
        }
        ::ptrace(PTRACE_SYSCALL, thread, nullptr, reinterpret_cast<void *>(deliver));
    }
    return result;
}

} // namespace detail

// Runs work in a forked child, killed at the n-th call the filter picks.
inline Result runKilledAt(const std::function<int()> &work, const Filter &filter, int n,
                          std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        int code = 121;
        try {
            code = work();
        } catch (...) {
        }
        ::_exit(code);
    }
    return detail::trace(child, filter, n, limit);
}

// Starts program with its arguments and environment (each "NAME=value"),
// its output into the file output, killed at the n-th call the filter picks.
inline Result runProgramKilledAt(const QByteArray &program, const QList<QByteArray> &arguments,
                                 const QList<QByteArray> &environment, const QByteArray &workingFolder,
                                 const QByteArray &output, const Filter &filter, int n,
                                 std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    // Everything the child needs is made before the fork: after it only
    // calls that are safe in a forked copy of a threaded process are made.
    std::vector<QByteArray> storage{program};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> environmentStorage(environment.begin(), environment.end());
    std::vector<char *> envp;
    for (QByteArray &variable : environmentStorage)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        const int out = ::open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (out < 0 || none < 0 || ::chdir(workingFolder.constData()) != 0)
            ::_exit(122);
        ::dup2(none, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(123);
    }
    return detail::trace(child, filter, n, limit);
}

} // namespace callkill
