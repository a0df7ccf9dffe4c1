#include "platform/pictures/picture_memory.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/pictures/memory_block.h"
#include "platform/pictures/page_toucher.h"

namespace platform {
namespace {

// Below this, starting a thread costs more than the faults it would take on.
// Measured under Wine with first writes at about 10 us a page: touching ahead
// saved 20 ms of a 24 MB bitmap's first view and 30 ms of an 8.9 MB JPEG
// file's, and nothing of a 2.3 MB file's (bench/preview.sh).
constexpr std::size_t kTouchAheadFrom = std::size_t{4} << 20;

}  // namespace

// A block's memory, and what the pool knows of it.
struct PooledBlock::Slot {
  MemoryUse use;
  MemoryBlock memory;
  std::size_t used = 0;
  bool taken = false;
  PageToucher toucher;  // on fresh memory only

  Slot(MemoryUse kind, std::size_t size) : use(kind), memory(size) {}
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  // The worker stops before the memory it touches goes, whatever the order
  // of the members.
  ~Slot() { toucher.Finish(); }
};

// The pool's records: every slot it has handed out and has not yet heard
// back from, and its spares.
struct PooledBlock::Shelf {
  std::vector<std::shared_ptr<Slot>> slots;

  void DropSpares(MemoryUse use) {
    std::erase_if(slots, [use](const auto& slot) { return slot->use == use && !slot->taken; });
  }
  // SLOT is back: it stays as the spare of its kind, unless a larger one is
  // there already. At most one spare of a kind: the larger, as it serves more.
  void Returned(Slot& slot) {
    slot.taken = false;
    for (auto& other : slots) {
      if (other.get() == &slot || other->use != slot.use || other->taken) continue;
      Slot* smaller = other->memory.Size() < slot.memory.Size() ? other.get() : &slot;
      std::erase_if(slots, [smaller](const auto& s) { return s.get() == smaller; });
      return;
    }
  }
};

PooledBlock& PooledBlock::operator=(PooledBlock&& other) noexcept {
  if (this != &other) {
    Return();
    slot_ = std::move(other.slot_);
    shelf_ = std::move(other.shelf_);
  }
  return *this;
}

PooledBlock::~PooledBlock() { Return(); }

std::uint8_t* PooledBlock::Data() const { return slot_ ? slot_->memory.Data() : nullptr; }

std::size_t PooledBlock::Used() const { return slot_ ? slot_->used : 0; }

void PooledBlock::SetUsed(std::size_t used) {
  if (slot_ && used < slot_->used) slot_->used = used;
}

void PooledBlock::HandOver(std::size_t end) noexcept {
  if (slot_) slot_->toucher.HandOver(end);
}

void PooledBlock::Write(std::size_t at, const void* source, std::size_t count) {
  HandOver(at + count);
  std::memcpy(Data() + at, source, count);
}

void PooledBlock::Settle() {
  if (slot_) slot_->toucher.Finish();
}

void PooledBlock::Return() noexcept {
  if (!slot_) return;
  slot_->toucher.Finish();
  // A pool that is gone keeps nothing: the slot, and its memory, go with the
  // last reference to them, which is this one.
  if (const std::shared_ptr<Shelf> shelf = shelf_.lock()) shelf->Returned(*slot_);
  slot_.reset();
  shelf_.reset();
}

PictureMemory::PictureMemory() : shelf_(std::make_shared<PooledBlock::Shelf>()) {}

PictureMemory::~PictureMemory() = default;

PooledBlock PictureMemory::Take(MemoryUse use, std::size_t size) {
  if (size == 0) return {};
  for (auto& slot : shelf_->slots) {
    if (slot->use == use && !slot->taken && slot->memory.Size() >= size) {
      slot->taken = true;
      slot->used = size;
      return PooledBlock(slot, shelf_);
    }
  }
  // The spare is too small: it goes before the new block comes, so that
  // the two are never held together.
  shelf_->DropSpares(use);
  auto slot = std::make_shared<PooledBlock::Slot>(use, size);
  slot->taken = true;
  slot->used = size;
  shelf_->slots.push_back(slot);
  if (size >= kTouchAheadFrom) slot->toucher.Start(slot->memory.Data(), slot->memory.Size());
  return PooledBlock(std::move(slot), shelf_);
}

void PictureMemory::Trim() {
  shelf_->DropSpares(MemoryUse::Pixels);
  shelf_->DropSpares(MemoryUse::File);
  for (auto& slot : shelf_->slots) {
    slot->toucher.Finish();
    slot->memory.Shrink(slot->used);
  }
}

}  // namespace platform
