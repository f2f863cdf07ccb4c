/*
 * Finds a program on the search path, or takes a name starting with "/" as its path, and runs it
 * with stdout and stderr merged and stdin empty. It returns the exit code and output, or nothing
 * when no such file exists. A run that outlasts its limit is killed and reported as -1 with "timed
 * out". The python helper passes the script to python3 through -c, with the further arguments
 * after it.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

// Runs an independent ZIP tool over an archive, with a bounded wait.
namespace ziptools {

struct ToolResult {
    int exitCode = -1;
    QString output;
};

// Empty when the program is not installed.
inline std::optional<ToolResult> run(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
{
    const QString path = program.startsWith(u'/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty() || !QFile::exists(path))
        return std::nullopt;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(path, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return ToolResult{-1, QStringLiteral("timed out")};
    }
    // A crash or kill counts as -1, so a caller comparing the code with 0 sees it as a failure.
    return ToolResult{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                      QString::fromLocal8Bit(process.readAll())};
}

inline std::optional<ToolResult> python(const QString &script, const QStringList &arguments, int timeoutMs = 60000)
{
    return run(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments, timeoutMs);
}

} // namespace ziptools
