/*
 * Holds one job file's jobs in memory and records each edit made to them. Every edit reaches the
 * job shown through editedBlock, changes it only when the new value differs, and then sets the
 * modified mark. read, save and setFileName each store a SHA-256 digest of the file as it then
 * stands, and changedOnDisk compares that digest with a fresh one. Tentative copies the job shown
 * and its mark when it is built, and puts both back in its destructor unless keep was called.
 * reset never touches the job clipboard.
 */
#include "EditorDocument.h"

#include "platform/FileNames.h"
#include "shared/ConstStr.h"

#include <QCryptographicHash>
#include <QFile>

#include <utility>

namespace pelvo {

namespace {

// A digest of the file's content; nothing when it cannot be read.
std::optional<QByteArray> contentDigest(const QString &path)
{
    QFile file;
    // An unopenable or unreadable file, including a missing one, yields nothing rather than the
    // digest of an empty content.
    if (!platform::openFile(file, path, QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

} // namespace

void EditorDocument::setFileName(const QString &fileName)
{
    m_fileName = fileName;
    // The digest is taken now, so that changedOnDisk later compares against the content that
    // existed when the user chose this name.
    m_diskDigest = contentDigest(fileName);
}

bool EditorDocument::changedOnDisk() const
{
    if (unnamed())
        return false;
    // A file gone meanwhile loses nothing when it is written again.
    const std::optional<QByteArray> now = contentDigest(m_fileName);
    // A file that cannot be read now gives false. A file absent when last recorded (nothing) but
    // present now differs from nothing and gives true.
    return now && now != m_diskDigest;
}

void EditorDocument::setCurrent(int index)
{
    // Any index outside the jobs becomes -1. For example, 5 with 3 jobs gives -1, so currentBlock
    // never indexes past the vector.
    m_current = index >= 0 && index < count() ? index : -1;
}

const TBlock *EditorDocument::currentBlock() const
{
    return m_current >= 0 ? &m_jobs.blocks[std::size_t(m_current)] : nullptr;
}

TBlock *EditorDocument::editedBlock()
{
    // The const lookup serves both versions. Casting its const away is valid because this object
    // is not const here.
    return const_cast<TBlock *>(std::as_const(*this).currentBlock());
}

QString EditorDocument::currentName() const
{
    // names runs parallel to blocks. addJob, removeCurrent and paste change both together, so the
    // same index is valid in each.
    return m_current >= 0 ? m_jobs.names.at(m_current) : QString();
}

void EditorDocument::reset(const QString &fileName)
{
    m_fileName = fileName;
    // A new file has no digest, so changedOnDisk returns false for it until it is saved.
    m_diskDigest.reset();
    m_jobs = JobList{};
    m_current = -1;
    m_modified = false;
}

bool EditorDocument::read()
{
    // Taken first: a change between the two can only ask once too often.
    const std::optional<QByteArray> digest = contentDigest(m_fileName);
    std::optional<JobList> read = ReadJobFile(m_fileName);
    // reset empties the jobs whatever the outcome, but the digest taken above is kept, so even a
    // failed read records what was on disk.
    reset(m_fileName);
    m_diskDigest = digest;
    if (!read)
        return false;
    // Encoding and marks are kept even when the file holds no job, so encoding() still reports the
    // file's own.
    m_jobs.encoding = read->encoding;
    m_jobs.extraMarks = read->extraMarks;
    if (read->blocks.empty())
        return false;
    m_jobs = std::move(*read);
    m_current = 0;
    return true;
}

QString EditorDocument::save()
{
    const QString error = SaveJobFile(m_fileName, m_jobs);
    if (error.isEmpty()) {
        m_modified = false;
        // Only a successful write clears the mark and renews the digest. After a failure both stay
        // as they were, and the next close still asks.
        m_diskDigest = contentDigest(m_fileName);
    }
    return error;
}

void EditorDocument::addJob(const QString &name)
{
    m_jobs.blocks.emplace_back();
    m_jobs.names << name;
    // The new job is shown. With 3 jobs it gets index 3.
    m_current = count() - 1;
    m_modified = true;
}

void EditorDocument::removeCurrent()
{
    if (m_current < 0)
        return;
    m_jobs.blocks.erase(m_jobs.blocks.begin() + m_current);
    m_jobs.names.removeAt(m_current);
    // Removing index 2 of 3 leaves 2 jobs, and min(2, 1) shows the new last. Removing the only job
    // gives min(0, -1) = -1, so no job is shown.
    m_current = std::min(m_current, count() - 1);
    m_modified = true;
}

bool EditorDocument::renameCurrent(const QString &name)
{
    // Also false when no job is shown.
    if (m_current < 0 || m_jobs.names.at(m_current) == name)
        return false;
    m_jobs.names[m_current] = name;
    m_modified = true;
    return true;
}

QStringList *EditorDocument::lines(Tail list)
{
    TBlock *block = editedBlock();
    if (!block)
        return nullptr;
    switch (list) {
    case Tail::Destinations: return &block->Dests;
    case Tail::ExtraCopies: return &block->ExtCopies;
    case Tail::Commands: return &block->Cmds;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

void EditorDocument::replace(QStringList &lines, int row, const QString &text)
{
    // Equal text is not a change. Refilling a control with its own value therefore never raises
    // the "Save changes?" question.
    if (row < 0 || row >= lines.size() || lines.at(row) == text)
        return;
    lines[row] = text;
    m_modified = true;
}

void EditorDocument::setText(StrIndex field, const QString &text)
{
    TBlock *block = editedBlock();
    if (!block || block->GetStr(field) == text)
        return;
    block->SetStr(field, text);
    m_modified = true;
}

void EditorDocument::setSource(int row, const QString &source)
{
    if (TBlock *block = editedBlock())
        replace(block->Sources, row, source);
}

void EditorDocument::setExclusions(int row, const QString &exclusions)
{
    if (TBlock *block = editedBlock())
        replace(block->Exclusions, row, exclusions);
}

void EditorDocument::addSource(const QString &source, const QString &exclusions)
{
    TBlock *block = editedBlock();
    if (!block)
        return;
    block->Sources << source;
    block->Exclusions << exclusions;
    m_modified = true;
}

void EditorDocument::removeSource(int row)
{
    TBlock *block = editedBlock();
    if (!block || row < 0 || row >= block->Sources.size())
        return;
    block->Sources.removeAt(row);
    // Exclusions may be shorter than Sources, so only a row it has is removed.
    if (row < block->Exclusions.size())
        block->Exclusions.removeAt(row);
    m_modified = true;
}

void EditorDocument::setLine(Tail list, int row, const QString &line)
{
    if (QStringList *edited = lines(list))
        replace(*edited, row, line);
}

void EditorDocument::addLine(Tail list, const QString &line)
{
    if (QStringList *edited = lines(list)) {
        edited->append(line);
        m_modified = true;
    }
}

void EditorDocument::removeLine(Tail list, int row)
{
    QStringList *edited = lines(list);
    if (!edited || row < 0 || row >= edited->size())
        return;
    edited->removeAt(row);
    m_modified = true;
}

EditorDocument::Tentative::Tentative(EditorDocument &document)
    : m_document(document)
    , m_job(document.current())
    , m_modifiedBefore(document.modified())
{
    // With no job shown, m_before stays empty and the destructor restores nothing.
    if (const TBlock *shown = document.currentBlock())
        m_before = *shown;
}

EditorDocument::Tentative::~Tentative()
{
    // The snapshot is put back only onto the same job index it was taken from. After a switch to
    // another job it would overwrite that other job.
    if (m_kept || !m_before || m_document.current() != m_job)
        return;
    *m_document.editedBlock() = *m_before;
    m_document.m_modified = m_modifiedBefore;
}

void EditorDocument::copyCurrent()
{
    const TBlock *shown = currentBlock();
    if (!shown)
        return;
    TBufferBlock copy;
    // Only the TBlock part is assigned. The job's name travels separately in the buffer.
    static_cast<TBlock &>(copy) = *shown;
    copy.SetBuffer(currentName());
    m_clipboard = std::move(copy);
}

void EditorDocument::paste()
{
    if (!m_clipboard)
        return;
    // With no job shown the copy goes first. m_current is not moved on, so after the insert it
    // names the pasted job and the old one follows.
    m_current = std::max(m_current, 0);
    m_jobs.blocks.insert(m_jobs.blocks.begin() + m_current, static_cast<const TBlock &>(*m_clipboard));
    // The name is zentavo::sCopyOfJob, a space and the name kept at copy time, so renaming the
    // original afterwards does not change it.
    m_jobs.names.insert(m_current, zentavo::sCopyOfJob + u' ' + m_clipboard->GetBuffer());
    m_modified = true;
}

} // namespace pelvo
