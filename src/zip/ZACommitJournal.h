#pragma once

#include "zip/ZAVolumeNames.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The note beside an archive that a commit has cut it: which saved tail file
// belongs to it and where that tail goes back. It exists from the moment the
// tail is safe on the disk until the new archive is, so that the next open
// of the archive after a killed process or a power loss puts the old archive
// back instead of rebuilding what is left of it.
//
// The note is named after the file the commit writes and names that file
// inside, and its tail by a name beside it, so a note never acts on another
// file than its own (a new archive built under a name of its own, then put
// in the archive's place) and still holds when the folder was renamed.
namespace zajournal {

// The old volumes of a split set from the one the commit cuts on. The cut
// volume keeps its bytes before the cut (the commit may only give it its
// numbered name when it writes on past it); its bytes after the cut and
// the later volumes are the tail, which a later open lays out again.
struct SetVolumes {
    // The cut volume's bytes before the cut.
    qint64 headSize = 0;
    // Index of the first volume listed, and how the set names its volumes,
    // to find those the commit made.
    int firstVolume = 0;
    zavolumes::Naming naming;
    QList<std::pair<QString, qint64>> volumes; // name, size
};

struct Entry {
    QString tailFile;
    qint64 writePosition = 0;
    qint64 tailSize = 0;
    // How many entries of the old archive the tail holds.
    qint64 tailEntries = 0;
    std::optional<SetVolumes> set;
};

struct Recovery {
    // The tail was put back: the archive is the one before the commit.
    bool restored = false;
    // Entries of the old archive that are gone with a lost tail.
    qint64 lostEntries = 0;
};

// The note's name for an archive.
QString NameFor(const QString &archive);

// Writes the note in full and on the disk before the archive is touched;
// raises neCannotCreateFile when it cannot.
void Write(const QString &archive, const Entry &entry);

// Removes the note once the archive it speaks of is on the disk.
void Remove(const QString &archive);

// Puts back the tail of a commit that never ended, then drops the note and
// the tail. A note that names another file is not the archive's: it is
// dropped. A tail that is gone or shorter than noted cannot be put back:
// the note is dropped; an archive that the commit had finished (it ends in
// its end record) is kept as it is, one that it had not is cut back to
// where the commit began writing, and the entries of the lost tail are
// counted. Raises neCannotOpenFile when the archive cannot be written, so
// the note stays for a later open.
Recovery Recover(const QString &archive);

} // namespace zajournal
