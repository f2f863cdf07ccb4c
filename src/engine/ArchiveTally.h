#pragma once

// What became of the files one job's archiving met, counted from the
// archiver's events as they come: whether anything this run read would be
// in the archive it makes.
class ArchiveTally {
public:
    // The search chose a file: to add, or to keep where its entry is current.
    void found() { ++m_found; }
    // A file went into the archive.
    void added() { ++m_added; }
    // The commit begins with pendingFiles files to write; a file that fails
    // from now on is one of them. A new archive (anew) keeps no old entry.
    void committing(int pendingFiles, bool anew)
    {
        m_committing = true;
        m_pending = pendingFiles;
        m_anew = anew;
    }
    // A file could not be read: one the commit was to write, or, before the
    // commit, one the search could not enter or name.
    void unread()
    {
        ++m_unread;
        if (m_committing)
            ++m_unreadPending;
    }

    int foundFiles() const { return m_found; }
    int addedFiles() const { return m_added; }
    // Files were met and not one could be read (a source renamed or
    // unmounted while it was archived), and none was kept from before: the
    // archive would hold nothing of them, and one made anew would lack all
    // the old one held.
    bool nothingRead() const
    {
        // A file found but not to be written keeps its current entry (in a
        // new archive only a file found twice is such a file).
        const bool keptFound = !m_anew && m_found > m_pending;
        return m_unread > 0 && m_added == 0 && !keptFound && m_unreadPending == m_pending;
    }
    // The commit under way is to be given up, so that the archive stays as it was.
    bool givingUp() const { return m_committing && nothingRead(); }

private:
    int m_found = 0;
    int m_added = 0;
    int m_pending = 0;
    int m_unread = 0;
    int m_unreadPending = 0;
    bool m_committing = false;
    bool m_anew = false;
};
