#include "ZACommitJournal.h"

#include "platform/SafeSave.h"
#include "zip/ZADirManager.h"
#include "zip/ZAExcept.h"
#include "zip/ZAStreamIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

const QString Extension = QStringLiteral(".commit");

struct Note {
    // The file the note belongs to; empty in a note of an older build.
    QString archive;
    zajournal::Entry entry;
};

// Files beside the note are named without their folder, so that the note
// holds when the folder is renamed; older notes name them in full.
QByteArray nameInNote(const QString &note, const QString &file)
{
    const QFileInfo info(file);
    if (info.absolutePath() == QFileInfo(note).absolutePath())
        return info.fileName().toUtf8();
    return info.absoluteFilePath().toUtf8();
}

QString fileOfNote(const QString &note, const QByteArray &name)
{
    const QString file = QString::fromUtf8(name);
    return file.isEmpty() ? file : QFileInfo(note).absoluteDir().absoluteFilePath(file);
}

bool parse(const QString &name, const QByteArray &text, Note &note)
{
    zajournal::Entry &entry = note.entry;
    bool tail = false, position = false, size = false, setValid = true;
    zajournal::SetVolumes set;
    bool isSet = false;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        bool ok = true;
        if (key == "archive") {
            note.archive = QString::fromUtf8(value);
        } else if (key == "tail") {
            entry.tailFile = fileOfNote(name, value);
            tail = !entry.tailFile.isEmpty();
        } else if (key == "position") {
            entry.writePosition = value.toLongLong(&position);
        } else if (key == "size") {
            entry.tailSize = value.toLongLong(&size);
        } else if (key == "entries") {
            entry.tailEntries = std::max<qint64>(0, value.toLongLong());
        } else if (key == "headsize") {
            isSet = true;
            set.headSize = value.toLongLong(&ok);
        } else if (key == "first") {
            set.firstVolume = value.toInt(&ok);
        } else if (key == "naming") {
            const QList<QByteArray> flags = value.split(' ');
            ok = flags.size() == 3;
            if (ok)
                set.naming = {smSplitting, flags[0] == "1", flags[1] == "1", flags[2] == "1"};
        } else if (key == "volume") {
            const qsizetype blank = value.indexOf(' ');
            const qint64 bytes = value.left(blank).toLongLong(&ok);
            ok = ok && blank > 0 && bytes >= 0;
            set.volumes.append({fileOfNote(name, value.mid(blank + 1)), bytes});
        }
        setValid = setValid && ok;
    }
    if (isSet) {
        if (!setValid || set.volumes.isEmpty() || set.headSize < 0 || set.firstVolume < 0)
            return false;
        entry.set = set;
    }
    return tail && position && size && entry.writePosition >= 0 && entry.tailSize >= 0;
}

void removeSynced(const QString &path)
{
    if (QFile::remove(path))
        platform::syncFolder(QFileInfo(path).absolutePath());
}

void dropNote(const QString &name, const zajournal::Entry &entry)
{
    removeSynced(name);
    removeSynced(entry.tailFile);
}

bool hasEndRecord(const QString &archive)
{
    auto file = std::make_unique<QFile>(archive);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    TZADeviceStream stream(std::move(file));
    return TZADirManager(stream, {}).FindEndRecord() >= 0;
}

// Without its tail the commit cannot be undone. When it got as far as the
// new end record the archive is whole; otherwise what follows the write
// position is a rewrite cut short, and the old entries it was to hold are
// gone with the tail.
zajournal::Recovery dropLostTail(const QString &archive, const zajournal::Entry &entry)
{
    auto file = std::make_unique<QFile>(archive);
    if (!file->open(QIODevice::ReadWrite))
        throw EZAException(zaconst::neCannotOpenFile, {}, {archive});
    TZADeviceStream stream(std::move(file));
    if (TZADirManager(stream, {}).FindEndRecord() >= 0 || entry.writePosition > stream.size())
        return {};
    zastream::truncate(stream, entry.writePosition);
    if (!zastream::syncToDisk(stream))
        throw EZAException(zaconst::neWriteFailed);
    return {false, entry.tailEntries};
}

void restoreSingle(const QString &archive, const zajournal::Entry &entry)
{
    QFile target(archive);
    QFile tail(entry.tailFile);
    if (!target.open(QIODevice::ReadWrite) || !tail.open(QIODevice::ReadOnly))
        throw EZAException(zaconst::neCannotOpenFile, {}, {archive});
    zastream::truncate(target, entry.writePosition);
    zastream::seekChecked(target, entry.writePosition);
    zastream::CopyTempFileToDest(tail, target, entry.tailSize);
    if (!zastream::syncToDisk(target))
        throw EZAException(zaconst::neWriteFailed);
}

// The file that holds the cut volume's bytes before the cut: its old
// name, or its numbered name when the commit wrote on past it; empty when
// neither holds them.
QString cutVolume(const QString &archive, const zajournal::SetVolumes &set)
{
    const QString old = set.volumes.first().first;
    const QString numbered = zavolumes::GetVolumeFileName(archive, set.firstVolume, set.naming);
    const QString found = numbered != old && QFileInfo::exists(numbered) ? numbered : old;
    return QFileInfo(found).size() >= set.headSize ? found : QString();
}

// The cut volume takes back its old name, every later volume goes under
// any name the commit gave it or made, and the old volumes are written
// again from the tail, each under its old name and with its old size.
// Done again after a kill in the middle, it ends the same.
void restoreSet(const QString &archive, const zajournal::Entry &entry, const QString &cut)
{
    const zajournal::SetVolumes &set = *entry.set;
    const QString cutName = set.volumes.first().first;
    if (cut != cutName) {
        QFile::remove(cutName);
        if (!QFile::rename(cut, cutName))
            throw EZAException(zaconst::neCannotCreateFile, {}, {cutName});
    }
    const int oldEnd = set.firstVolume + int(set.volumes.size());
    for (int index = set.firstVolume + 1;; ++index) {
        const QString volume = zavolumes::GetVolumeFileName(archive, index, set.naming);
        if (index >= oldEnd && !QFileInfo::exists(volume))
            break;
        QFile::remove(volume);
    }
    const QString last = zavolumes::GetVolumeFileName(archive, zavolumes::LastVolume, set.naming);
    if (last != cutName)
        QFile::remove(last);
    QFile tail(entry.tailFile);
    if (!tail.open(QIODevice::ReadOnly))
        throw EZAException(zaconst::neCannotOpenFile, {}, {archive});
    qint64 keep = set.headSize;
    for (const auto &[name, size] : set.volumes) {
        QFile volume(name);
        if (!volume.open(QIODevice::ReadWrite))
            throw EZAException(zaconst::neCannotOpenFile, {}, {name});
        zastream::truncate(volume, keep);
        zastream::seekChecked(volume, keep);
        if (zastream::CopyTempFileToDest(tail, volume, size - keep) != size - keep || !zastream::syncToDisk(volume))
            throw EZAException(zaconst::neWriteFailed);
        keep = 0;
    }
    platform::syncFolder(QFileInfo(archive).absolutePath());
}

} // namespace

namespace zajournal {

QString NameFor(const QString &archive)
{
    return QFileInfo(archive).absoluteFilePath() + Extension;
}

void Write(const QString &archive, const Entry &entry)
{
    const QString name = NameFor(archive);
    QByteArray text = "archive=" + QFileInfo(archive).fileName().toUtf8() + "\ntail=" + nameInNote(name, entry.tailFile)
        + "\nposition=" + QByteArray::number(entry.writePosition) + "\nsize=" + QByteArray::number(entry.tailSize)
        + "\nentries=" + QByteArray::number(entry.tailEntries) + '\n';
    if (entry.set) {
        const SetVolumes &set = *entry.set;
        text += "headsize=" + QByteArray::number(set.headSize) + "\nfirst=" + QByteArray::number(set.firstVolume)
            + "\nnaming=" + (set.naming.advancedNaming ? "1" : "0") + ' ' + (set.naming.selfExtracting ? "1" : "0")
            + ' ' + (set.naming.upperCaseNumbers ? "1" : "0") + '\n';
        for (const auto &[volume, size] : set.volumes)
            text += "volume=" + QByteArray::number(size) + ' ' + nameInNote(name, volume) + '\n';
    }
    if (!platform::saveFile(name, text))
        throw EZAException(zaconst::neCannotCreateFile, {}, {name});
}

void Remove(const QString &archive)
{
    removeSynced(NameFor(archive));
}

Recovery Recover(const QString &archive)
{
    const QString name = NameFor(archive);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Note note;
    const bool valid = parse(name, file.readAll(), note);
    file.close();
    const Entry &entry = note.entry;
    // A note of an older build does not say whose it is: only a rewrite
    // cut short (no end record) is surely the archive's own.
    const bool belongs
        = note.archive.isEmpty() ? !hasEndRecord(archive) : note.archive == QFileInfo(archive).fileName();
    if (!valid || !belongs || (!entry.set && !QFileInfo::exists(archive))) {
        removeSynced(name);
        if (valid && belongs)
            dropNote(name, entry);
        return {};
    }
    const QString cut = entry.set ? cutVolume(archive, *entry.set) : QString();
    if (QFileInfo(entry.tailFile).size() != entry.tailSize || (entry.set && cut.isEmpty())) {
        const Recovery recovery = entry.set ? Recovery{} : dropLostTail(archive, entry);
        dropNote(name, entry);
        return recovery;
    }
    if (entry.set)
        restoreSet(archive, entry, cut);
    else
        restoreSingle(archive, entry);
    dropNote(name, entry);
    return {true, 0};
}

} // namespace zajournal
