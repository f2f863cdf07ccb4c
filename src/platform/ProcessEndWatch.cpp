#include "ProcessEndWatch.h"

#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <optional>

#ifdef Q_OS_LINUX
#include <cerrno>

#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

#ifdef Q_OS_LINUX
constexpr int ProcEntryPollMs = 500;

// Tells when the process has ended through its pidfd, which becomes
// readable then. Deletes itself after telling, or goes with its context.
class PidFdWatch final : public QObject {
public:
    PidFdWatch(QObject *context, int pidFd, std::function<void()> ended)
        : QObject(context)
        , m_fd(pidFd)
        , m_notifier(pidFd, QSocketNotifier::Read, this)
        , m_ended(std::move(ended))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] {
            m_notifier.setEnabled(false);
            m_ended();
            deleteLater();
        });
    }
    ~PidFdWatch() override { ::close(m_fd); }

private:
    int m_fd;
    QSocketNotifier m_notifier;
    std::function<void()> m_ended;
};

// The start time of a live process (in clock ticks since boot, field 22 of
// its stat line); nothing when it is gone or a zombie.
std::optional<QByteArray> liveStartTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks and parentheses.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    constexpr qsizetype StateField = 0;      // field 3
    constexpr qsizetype StartTimeField = 19; // field 22
    if (fields.size() <= StartTimeField || fields[StateField] == "Z" || fields[StateField] == "X")
        return std::nullopt;
    return fields[StartTimeField];
}

// Tells when the process's /proc entry says it has ended.
class ProcEntryWatch final : public QObject {
public:
    ProcEntryWatch(QObject *context, qint64 pid, QByteArray startTime, std::function<void()> ended)
        : QObject(context)
        , m_pid(pid)
        , m_startTime(std::move(startTime))
        , m_ended(std::move(ended))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (liveStartTime(m_pid) == m_startTime)
                return;
            m_poll.stop();
            m_ended();
            deleteLater();
        });
        m_poll.start(ProcEntryPollMs);
    }

private:
    qint64 m_pid;
    QByteArray m_startTime;
    std::function<void()> m_ended;
    QTimer m_poll;
};

void watchProcEntry(qint64 pid, QObject *context, std::function<void()> ended)
{
    const std::optional<QByteArray> startTime = liveStartTime(pid);
    if (!startTime)
        QTimer::singleShot(0, context, std::move(ended));
    else
        new ProcEntryWatch(context, pid, *startTime, std::move(ended));
}
#endif

} // namespace

void watchProcessEnd(qint64 pid, QObject *context, std::function<void()> ended, EndWatchMethod method)
{
#ifdef Q_OS_LINUX
    if (method == EndWatchMethod::Best) {
        const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
        if (fd >= 0) {
            new PidFdWatch(context, fd, std::move(ended));
            return;
        }
        if (errno == ESRCH) {
            QTimer::singleShot(0, context, std::move(ended));
            return;
        }
    }
    // No pidfd (an older kernel, a seccomp profile, no free descriptor):
    // taking that for the end would journal a crash and start the next run
    // on top of this one.
    watchProcEntry(pid, context, std::move(ended));
#else
    Q_UNUSED(pid);
    Q_UNUSED(context);
    Q_UNUSED(ended);
    Q_UNUSED(method);
#endif
}

} // namespace platform
