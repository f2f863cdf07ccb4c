/*
 * Takes file locks that the kernel drops with the process: LockFileEx on Windows, flock elsewhere,
 * on a file opened or created for the lock. The constructor leaves the state at Held, at
 * HeldElsewhere when another holder blocks the attempt, or at Failed. A lock not taken closes its
 * file at once. InstanceLock takes two such locks without waiting, one in the runtime folder and
 * one beside the settings, and counts as Held only when both are.
 */
#include "FileLock.h"

#include "platform/RegistryKey.h"
#include "platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#endif

namespace platform {

#ifdef Q_OS_WIN
FileLock::FileLock(const QString &fileName, Wait wait, Kind kind)
    : m_file(CreateFileW(reinterpret_cast<const wchar_t *>(fileName.utf16()), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
{
    if (!m_file.isOpen())
        return;
    OVERLAPPED overlapped{};
    const DWORD flags
        = (kind == Kind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | (wait == Wait::No ? LOCKFILE_FAIL_IMMEDIATELY : 0);
    // Locks one byte at offset zero. Every holder asks for the same range, so they conflict even
    // when the file is empty.
    if (!LockFileEx(m_file.native(), flags, 0, 1, 0, &overlapped)) {
        // With LOCKFILE_FAIL_IMMEDIATELY set, a lock another holder has fails with
        // ERROR_LOCK_VIOLATION. Any other error counts as Failed.
        m_state = GetLastError() == ERROR_LOCK_VIOLATION ? State::HeldElsewhere : State::Failed;
        m_file.close();
        return;
    }
    m_state = State::Held;
}
#else
FileLock::FileLock(const QString &fileName, Wait wait, Kind kind)
    : m_file(::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
{
    if (!m_file.isOpen())
        return;
    int result;
    // A wait that a signal interrupts with EINTR is tried again rather than taken as a failure.
    do
        result
            = flock(m_file.native(), (kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) | (wait == Wait::No ? LOCK_NB : 0));
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // EWOULDBLOCK comes only with LOCK_NB, when another holder has the lock.
        m_state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Failed;
        m_file.close();
        return;
    }
    m_state = State::Held;
}
#endif

InstanceLock::InstanceLock(const QString &name)
{
    const std::optional<QString> folder = runtimeFolder(&m_error);
    if (!folder)
        return;
    const QString fileName = *folder + u'/' + name + QStringLiteral(".lock");
    m_lock.emplace(fileName, FileLock::Wait::No);
    // HeldElsewhere is no error here: state() reports it, and the lock beside the settings is
    // still tried.
    if (m_lock->state() == FileLock::State::Failed) {
        m_error = QStringLiteral("The lock file %1 cannot be opened").arg(QDir::toNativeSeparators(fileName));
        return;
    }
    const QString settingsFolder = QFileInfo(registryFileName()).path();
    const QString settingsFileName = settingsFolder + u'/' + name + QStringLiteral(".lock");
    // The settings folder may not exist yet on a first run.
    QDir().mkpath(settingsFolder);
    m_settingsLock.emplace(settingsFileName, FileLock::Wait::No);
    if (m_settingsLock->state() == FileLock::State::Failed)
        m_error = QStringLiteral("The lock file %1 cannot be opened").arg(QDir::toNativeSeparators(settingsFileName));
}

FileLock::State InstanceLock::state() const
{
    // A runtime folder that could not be found, or a failed first lock, leaves a lock empty, so
    // the state is Failed.
    if (!m_lock || !m_settingsLock)
        return FileLock::State::Failed;
    // The runtime lock is checked first. If it is Held and the settings lock is HeldElsewhere, the
    // result is HeldElsewhere.
    for (const FileLock::State state : {m_lock->state(), m_settingsLock->state()}) {
        if (state != FileLock::State::Held)
            return state;
    }
    return FileLock::State::Held;
}

} // namespace platform
