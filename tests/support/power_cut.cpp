/*
 * Works out the directories a power cut could leave by replaying recorded operations onto a model
 * disk. For each cut point, flushedBefore() marks what is certainly on disk, and the rest is split
 * into pending data writes and pending directory changes. survivals() lists the combinations of
 * those to keep, and leftAfter() replays each from the starting snapshot. powerCutStates() drives
 * this and drops results already seen.
 */
#include "support/power_cut.hpp"

#include <algorithm>
#include <set>

namespace realm::testing {

namespace {

constexpr long long kSector = 512;

bool isData(const FileOperation& op) { return op.kind == FileOperation::write || op.kind == FileOperation::truncate; }
bool isDirectoryChange(const FileOperation& op) {
  return op.kind == FileOperation::create || op.kind == FileOperation::rename || op.kind == FileOperation::unlink;
}

// How much of an unflushed write is kept.
enum class Kept { whole, firstSector, allButFirstSector };

// One choice of what survives: the operations kept, and for one write how.
struct Survival {
  // Holds indexes into the operation list. The torn write is not among them: leftAfter() tests for
  // it first.
  std::set<std::size_t> kept;
  // The largest size_t, which matches no operation, stands for no torn write.
  std::size_t torn = static_cast<std::size_t>(-1);
  Kept how = Kept::whole;
};

// Names and contents are kept apart, joined by file number, as directory entries and file data
// reach the disk separately. Data can thus survive for a file whose name was lost; snapshot()
// leaves such a file out.
struct Disk {
  std::map<std::string, int> names;
  std::map<int, std::string> files;

  void write(int file, long long offset, const std::string& bytes) {
    // Makes an empty entry when the file's creation was not kept, so a write can be replayed
    // without it.
    std::string& content = files[file];
    const auto end = static_cast<std::size_t>(offset) + bytes.size();
    // A gap left by an earlier lost write reads as zeros.
    if (content.size() < end) content.resize(end, '\0');
    std::copy(bytes.begin(), bytes.end(), content.begin() + offset);
  }

  void apply(const FileOperation& op, Kept how) {
    switch (op.kind) {
      case FileOperation::create:
        names[op.name] = op.file;
        files[op.file];
        break;
      case FileOperation::write: {
        // The first sector boundary inside the write.
        const long long boundary = (op.offset / kSector + 1) * kSector;
        // A write of 100 bytes at offset 500 has its boundary at 512, so split is 12: the first
        // part is 12 bytes and the rest 88. A write ending before the boundary has split equal to
        // its size.
        const long long split = std::min(boundary - op.offset, static_cast<long long>(op.bytes.size()));
        if (how == Kept::whole) write(op.file, op.offset, op.bytes);
        if (how == Kept::firstSector) write(op.file, op.offset, op.bytes.substr(0, static_cast<std::size_t>(split)));
        // With nothing past the boundary, this form keeps none of the write.
        if (how == Kept::allButFirstSector && split < static_cast<long long>(op.bytes.size()))
          write(op.file, boundary, op.bytes.substr(static_cast<std::size_t>(split)));
        break;
      }
      case FileOperation::truncate:
        files[op.file].resize(static_cast<std::size_t>(op.offset), '\0');
        break;
      case FileOperation::rename:
        // The name is absent when the file's creation was itself lost; the rename then has nothing
        // to move.
        if (names.contains(op.name)) {
          names[op.to] = names[op.name];
          names.erase(op.name);
        }
        break;
      case FileOperation::unlink:
        names.erase(op.name);
        break;
      case FileOperation::flush:
      case FileOperation::flushDirectory:
        break;
    }
  }

  DirectorySnapshot snapshot() const {
    DirectorySnapshot snapshot;
    for (const auto& [name, file] : names) snapshot[name] = files.at(file);
    return snapshot;
  }
};

// The directory left by the first `cut` operations, the flushed ones kept
// and of the others those `survival` keeps.
DirectorySnapshot leftAfter(const DirectorySnapshot& before, const std::map<std::string, int>& startingFiles,
                            const std::vector<FileOperation>& operations, std::size_t cut,
                            const std::vector<bool>& flushed, const Survival& survival) {
  Disk disk;
  for (const auto& [name, bytes] : before) {
    // at() throws for a name without a number, so the snapshot and the numbering must describe the
    // same starting directory.
    disk.names[name] = startingFiles.at(name);
    disk.files[startingFiles.at(name)] = bytes;
  }
  for (std::size_t i = 0; i < cut; ++i) {
    // Operations are replayed in recorded order, whichever are kept, so a later write still lands
    // over an earlier one.
    if (flushed[i])
      disk.apply(operations[i], Kept::whole);
    else if (i == survival.torn)
      disk.apply(operations[i], survival.how);
    else if (survival.kept.contains(i))
      disk.apply(operations[i], Kept::whole);
  }
  return disk.snapshot();
}

// Whether operation i, of the first `cut`, is on disk whatever happens.
std::vector<bool> flushedBefore(const std::vector<FileOperation>& operations, std::size_t cut) {
  std::vector<bool> flushed(cut, false);
  bool directoryFlushed = false;
  std::set<int> filesFlushed;
  // Walking backwards means a flush counts only for operations before it. For write, flush, write
  // on one file, the first write is marked flushed and the last is not. Flushes themselves count
  // as flushed, since replaying them changes nothing.
  for (std::size_t i = cut; i-- > 0;) {
    const FileOperation& op = operations[i];
    if (op.kind == FileOperation::flushDirectory) directoryFlushed = true;
    if (op.kind == FileOperation::flush) filesFlushed.insert(op.file);
    if (isData(op)) flushed[i] = filesFlushed.contains(op.file);
    else if (isDirectoryChange(op)) flushed[i] = directoryFlushed;
    else flushed[i] = true;
  }
  return flushed;
}

// The count must not exceed the size of the pending list, which is in operation order.
std::set<std::size_t> firstOf(const std::vector<std::size_t>& pending, std::size_t count) {
  return {pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::set<std::size_t> unite(std::set<std::size_t> a, const std::set<std::size_t>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Every choice of survivors for one cut.
std::vector<Survival> survivals(const std::vector<std::size_t>& writes, const std::vector<std::size_t>& changes,
                                const std::vector<FileOperation>& operations) {
  std::vector<std::set<std::size_t>> writeForms;
  for (std::size_t count = 0; count <= writes.size(); ++count) writeForms.push_back(firstOf(writes, count));
  // A single first write repeats the prefix of one; such repeats are counted as variants but
  // dropped by powerCutStates().
  for (std::size_t one : writes) writeForms.push_back({one});
  const std::set<std::size_t> noChanges, allChanges = firstOf(changes, changes.size());
  std::vector<Survival> all;
  for (const std::set<std::size_t>& form : writeForms)
    for (const std::set<std::size_t>* directory : {&noChanges, &allChanges}) all.push_back({unite(form, *directory)});
  // Tears each write in turn, with the pending writes before it whole and those after it lost. One
  // pending write and no directory changes give 10 choices in all: 3 forms and 2 tears, making 5,
  // each under two directory choices.
  for (std::size_t k = 0; k < writes.size(); ++k) {
    // A truncation carries no bytes to tear.
    if (operations[writes[k]].kind != FileOperation::write) continue;
    for (Kept how : {Kept::firstSector, Kept::allButFirstSector})
      for (const std::set<std::size_t>* directory : {&noChanges, &allChanges})
        all.push_back({unite(firstOf(writes, k), *directory), writes[k], how});
  }
  const std::set<std::size_t> allWrites = firstOf(writes, writes.size());
  // Starts at 1 and stops short of the full count, as no changes and all changes were paired with
  // the write forms above. The empty set noChanges serves here as no writes.
  for (std::size_t count = 1; count < changes.size(); ++count)
    for (const std::set<std::size_t>* data : {&noChanges, &allWrites})
      all.push_back({unite(firstOf(changes, count), *data)});
  return all;
}

}  // namespace

std::vector<DirectorySnapshot> powerCutStates(const DirectorySnapshot& before,
                                              const std::map<std::string, int>& startingFiles,
                                              const std::vector<FileOperation>& operations, PowerCutTally& tally) {
  std::vector<DirectorySnapshot> states;
  std::set<DirectorySnapshot> seen;
  // Running up to and including the size gives one more cut than operations: before the first,
  // between each pair and after the last.
  for (std::size_t cut = 0; cut <= operations.size(); ++cut) {
    // The tally is added to, not reset, so one tally can sum several calls.
    ++tally.cuts;
    const std::vector<bool> flushed = flushedBefore(operations, cut);
    std::vector<std::size_t> writes, changes;
    for (std::size_t i = 0; i < cut; ++i) {
      if (flushed[i]) continue;
      if (isData(operations[i])) writes.push_back(i);
      if (isDirectoryChange(operations[i])) changes.push_back(i);
    }
    for (const Survival& survival : survivals(writes, changes, operations)) {
      ++tally.variants;
      DirectorySnapshot left = leftAfter(before, startingFiles, operations, cut, flushed, survival);
      // The set keeps its own copy, so the snapshot can then be moved into the result, which stays
      // in order of discovery.
      if (seen.insert(left).second) states.push_back(std::move(left));
    }
  }
  return states;
}

}  // namespace realm::testing
