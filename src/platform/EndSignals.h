#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// The signals that ask a program to end (SIGTERM as a desktop logout sends
// it, SIGINT from a terminal, SIGHUP when its terminal goes) as an event
// of the main thread, where the program can end as its own Exit command
// does: a signal handler may do next to nothing, so it only writes a byte
// to a pipe that a socket notifier reads. A second such signal ends the
// program at once, and so does the first one when the program has not
// ended gracePeriodSeconds after it (exit status 1): an end that hangs
// must not outlive a logout.
//
// One per program, made after the application object; its end restores
// the signals' default actions.
class EndSignals final : public QObject {
    Q_OBJECT

public:
    static constexpr unsigned GracePeriodSeconds = 20;

    explicit EndSignals(QObject *parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals &) = delete;
    EndSignals &operator=(const EndSignals &) = delete;

signals:
    // On the main thread, once, for the first signal.
    void endRequested(int signal);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
