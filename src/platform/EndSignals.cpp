#include "EndSignals.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array EndingSignals{SIGTERM, SIGINT, SIGHUP};

// Written by the handler, read by the notifier: [0] read end, [1] write end.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t signalsSeen = 0;

void ended(int)
{
    ::_exit(1);
}

void onEndingSignal(int signal)
{
    if (signalsSeen != 0) {
        // The second one: the program's own end is not waited for.
        std::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    signalsSeen = 1;
    std::signal(SIGALRM, ended);
    ::alarm(EndSignals::GracePeriodSeconds);
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

EndSignals::EndSignals(QObject *parent) : QObject(parent)
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readSignal);
    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    // A system call the signal interrupts goes on: the program's own code
    // need not expect EINTR anywhere.
    action.sa_flags = SA_RESTART;
    for (const int signal : EndingSignals)
        ::sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals()
{
    for (const int signal : EndingSignals)
        std::signal(signal, SIG_DFL);
    delete m_notifier;
    for (int &end : signalPipe) {
        if (end >= 0)
            ::close(std::exchange(end, -1));
    }
}

void EndSignals::readSignal()
{
    unsigned char byte = 0;
    while (::read(signalPipe[0], &byte, 1) == 1)
        emit endRequested(byte);
}

} // namespace platform
