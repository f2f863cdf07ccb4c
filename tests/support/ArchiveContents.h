#pragma once

#include "ZipToolCheck.h"

#include <QFile>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

// What an archive (a single file or the last volume of a split set) holds
// by the reading of every independent ZIP tool installed: its entries with
// their sizes and CRCs, or why it is not whole.
namespace archivecontents {

struct Entry {
    qint64 size = 0;
    quint32 crc = 0;
    bool operator==(const Entry &) const = default;
};

using Entries = QMap<QString, Entry>;

struct Reading {
    bool whole = false;
    // Which tool refused the archive, and its words.
    QString problem;
    Entries entries;
};

inline QString describe(const Entries &entries)
{
    QStringList parts;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        parts << QStringLiteral("%1(%2,%3)").arg(it.key()).arg(it->size).arg(it->crc, 8, 16, QLatin1Char('0'));
    return parts.join(u' ');
}

namespace detail {

// Python's zipfile, every CRC checked: the entries as JSON, or its error.
inline Reading readWithPython(const QString &archive)
{
    static const QString script = QStringLiteral(R"(
import json, sys, zipfile
try:
    with zipfile.ZipFile(sys.argv[1]) as z:
        bad = z.testzip()
        print(json.dumps({"bad": bad or "", "entries": {i.filename: [i.file_size, i.CRC] for i in z.infolist()}}))
except Exception as e:
    print(json.dumps({"bad": "python: " + str(e), "entries": {}}))
)");
    Reading reading;
    const auto result = ziptools::python(script, {archive});
    if (!result) {
        reading.whole = true;
        return reading;
    }
    const QJsonObject root = QJsonDocument::fromJson(result->output.toUtf8()).object();
    reading.problem = root.value(QStringLiteral("bad")).toString();
    if (root.isEmpty())
        reading.problem = QStringLiteral("python: ") + result->output;
    const QJsonObject entries = root.value(QStringLiteral("entries")).toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QJsonArray values = it->toArray();
        reading.entries.insert(it.key(), {values.at(0).toInteger(), quint32(values.at(1).toInteger())});
    }
    reading.whole = reading.problem.isEmpty();
    return reading;
}

inline QString refusal(const QString &tool, const QStringList &arguments)
{
    const auto result = ziptools::run(tool, arguments);
    if (!result || result->exitCode == 0)
        return {};
    // unzip tells an archive without entries by a warning code.
    if (result->exitCode == 1 && result->output.contains(QStringLiteral("zipfile is empty")))
        return {};
    return tool + QStringLiteral(": ") + result->output.trimmed().right(400);
}

} // namespace detail

// Reads the archive; a split set (numbered volumes beside it) is tested
// as a set by 7z and read by the others after zip joined it.
inline Reading read(const QString &archive)
{
    if (!QFileInfo::exists(archive))
        return {false, QStringLiteral("missing"), {}};
    QString single = archive;
    QTemporaryDir joined;
    QString problem;
    const QFileInfo info(archive);
    const bool split
        = !info.dir()
               .entryList({info.completeBaseName() + QStringLiteral(".z[0-9][0-9]")}, QDir::Files | QDir::CaseSensitive)
               .isEmpty();
    if (split) {
        problem = detail::refusal(QStringLiteral("7z"), {QStringLiteral("t"), archive});
        single = joined.filePath(QStringLiteral("joined.zip"));
        if (problem.isEmpty()
            && ziptools::run(QStringLiteral("zip"),
                             {QStringLiteral("-s"), QStringLiteral("0"), archive, QStringLiteral("--out"), single}))
            if (!QFileInfo::exists(single))
                problem = QStringLiteral("zip cannot join the set");
    }
    if (problem.isEmpty() && QFileInfo::exists(single)) {
        for (const auto &[tool, arguments] : QList<std::pair<QString, QStringList>>{
                 {QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-qq"), single}},
                 {QStringLiteral("7z"), {QStringLiteral("t"), single}},
                 {QStringLiteral("bsdtar"), {QStringLiteral("-tf"), single}}}) {
            problem = detail::refusal(tool, arguments);
            if (!problem.isEmpty())
                break;
        }
    }
    if (!problem.isEmpty())
        return {false, problem, {}};
    return detail::readWithPython(single);
}

} // namespace archivecontents
