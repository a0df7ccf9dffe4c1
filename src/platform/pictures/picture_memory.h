// The memory the preview's pictures are made in, kept from one picture to
// the next: a bitmap's pixel store and the file's bytes. Each first touch of a page costs the
// system far more than using it again, so a picture takes the memory its
// predecessor left when that is large enough, and only fresh memory is
// touched ahead on a worker thread (page_toucher.h).
//
// Besides the blocks in use, at most one spare block of each kind is kept.
// Trim, which its owner calls once the program has been idle for a few
// seconds, gives the spares back to the system and keeps of blocks in use
// only what their picture holds, so a picture shown for long holds no more
// than it needs.
//
// Who owns what: a block's memory belongs to its slot; the pool's shelf
// holds every slot it hands out or keeps as a spare, and a block taken from
// the pool holds its own slot too, with no more than a weak reference back
// to the shelf. A block may so outlive its pool: its memory stays its own
// until it goes, and then goes back to the system, there being no pool to
// keep it as a spare. A slot stops the worker touching its memory before
// the memory goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

enum class MemoryUse { Pixels, File };

// A block taken from the pool, returned to it as a spare when dropped (or
// given back to the system when the pool has gone meanwhile).
class PooledBlock {
 public:
  PooledBlock() = default;
  PooledBlock(PooledBlock&& other) noexcept = default;
  PooledBlock& operator=(PooledBlock&& other) noexcept;
  ~PooledBlock();

  // The first byte; the block holds at least the bytes asked for.
  std::uint8_t* Data() const;
  std::size_t Used() const;
  // Fewer bytes than asked for turned out to be needed (a file that shrank).
  void SetUsed(std::size_t used);
  explicit operator bool() const { return slot_ != nullptr; }

  // A fresh block may still be touched ahead by a worker: every write to
  // it goes after HandOver of the bytes it reaches (Write and
  // PictureFile::ReadInto do so), or after Settle.
  // The bytes below END are about to be written (PageToucher::HandOver).
  void HandOver(std::size_t end) noexcept;
  // Copies COUNT bytes from SOURCE to byte AT, handing them over first.
  void Write(std::size_t at, const void* source, std::size_t count);
  // The caller has written what it needed, or is about to write anywhere:
  // a worker still touching pages ahead is stopped and waited for.
  void Settle();

 private:
  friend class PictureMemory;
  struct Slot;
  struct Shelf;
  PooledBlock(std::shared_ptr<Slot> slot, std::weak_ptr<Shelf> shelf)
      : slot_(std::move(slot)), shelf_(std::move(shelf)) {}
  void Return() noexcept;

  std::shared_ptr<Slot> slot_;
  std::weak_ptr<Shelf> shelf_;
};

class PictureMemory {
 public:
  PictureMemory();
  ~PictureMemory();
  PictureMemory(const PictureMemory&) = delete;
  PictureMemory& operator=(const PictureMemory&) = delete;

  // A block of at least SIZE bytes (an empty one for 0): the spare of that
  // kind when it is large enough; otherwise that spare goes first and a
  // fresh block comes. Raises SystemOutOfMemory with the system's code when
  // it has no memory for the block, std::bad_alloc when the heap has none
  // for the pool's own records.
  PooledBlock Take(MemoryUse use, std::size_t size);

  // Gives the spares and the unused tails of blocks in use back to the
  // system.
  void Trim();

 private:
  std::shared_ptr<PooledBlock::Shelf> shelf_;
};

}  // namespace platform
