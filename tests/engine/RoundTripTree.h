#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <vector>

// Source trees of the kinds users have, made from a seed: names with
// trailing dots and spaces, names of dots only, "x" beside "x.", characters
// other systems forbid, bytes that are no UTF-8, Cyrillic and CJK, case
// twins, names of 255 bytes and paths of about 4000; empty files and
// folders; links of every kind and FIFOs; files dated before 1980 and after
// 2107. Between runs the tree changes as users change theirs.
namespace roundtrip {

struct TreeShape {
    bool folders = true;     // sub-folders (and a deep path); none: one flat folder
    bool kindChanges = true; // files may become folders and folders files
};

class TreeMaker {
public:
    explicit TreeMaker(uint32_t seed) : m_random(seed) {}

    // Fills the empty folder root; its file "anchor.txt" always stays.
    void make(const std::filesystem::path &root, const TreeShape &shape);
    // Changes, deletes, adds, and (when the shape allows) turns files into
    // folders and folders into files.
    void change(const std::filesystem::path &root, const TreeShape &shape);

private:
    void fill(const std::filesystem::path &folder, const TreeShape &shape, int depth);
    void makeDeepPath(const std::filesystem::path &root);
    void writeFile(const std::filesystem::path &path);
    QByteArray content();
    std::string freshName(const std::filesystem::path &folder, const TreeShape &shape);
    int below(int bound) { return int(m_random() % uint32_t(bound)); }

    std::mt19937 m_random;
    int m_counter = 0;
    // Where something was deleted: without kind changes no entry of the
    // other kind takes its place.
    std::set<std::filesystem::path> m_deleted;
};

// What lies below a source, as the harness reads it back: each path below
// the root ("/" separators, folders ending in "/"), its kind and bytes; a
// link to a file counts as that file, other links and FIFOs as special.
struct SourceEntry {
    enum class Kind { File, Folder, Special } kind = Kind::File;
    QByteArray bytes;
};
using SourceTree = std::map<QString, SourceEntry>;

SourceTree readSource(const std::filesystem::path &root);

} // namespace roundtrip
