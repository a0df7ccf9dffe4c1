#include "platform/pictures/picture_memory.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/pictures/device_bitmap.h"

namespace platform {
namespace {

// How long the window stays idle before spare memory goes back.
constexpr UINT kIdleMs = 3000;
// Below this, starting a thread costs more than the faults it would take on.
constexpr std::size_t kTouchAheadFrom = std::size_t{1} << 20;

}  // namespace

struct PooledBlock::Slot {
  MemoryUse use;
  MemoryBlock memory;
  std::size_t used = 0;
  bool taken = false;
  PageToucher toucher;

  Slot(MemoryUse kind, std::size_t size) : use(kind), memory(size) {}
};

PooledBlock::PooledBlock(PooledBlock&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)), slot_(std::exchange(other.slot_, nullptr)) {}

PooledBlock& PooledBlock::operator=(PooledBlock&& other) noexcept {
  if (this != &other) {
    Return();
    pool_ = std::exchange(other.pool_, nullptr);
    slot_ = std::exchange(other.slot_, nullptr);
  }
  return *this;
}

PooledBlock::~PooledBlock() { Return(); }

std::uint8_t* PooledBlock::Data() const { return slot_ ? slot_->memory.Data() : nullptr; }

std::size_t PooledBlock::Used() const { return slot_ ? slot_->used : 0; }

void PooledBlock::SetUsed(std::size_t used) {
  if (slot_ && used < slot_->used) slot_->used = used;
}

void PooledBlock::Settle() {
  if (slot_) slot_->toucher.Finish();
}

void PooledBlock::Return() {
  if (!slot_) return;
  slot_->toucher.Finish();
  pool_->Returned(std::exchange(slot_, nullptr));
  pool_ = nullptr;
}

PictureMemory::PictureMemory() : copy_(std::make_unique<ScaledCopy>()) {}

PictureMemory::~PictureMemory() {
  if (timerWindow_) KillTimer(timerWindow_, reinterpret_cast<UINT_PTR>(this));
}

PooledBlock PictureMemory::Take(MemoryUse use, std::size_t size) {
  if (size == 0) return {};
  for (auto& slot : slots_) {
    if (slot->use == use && !slot->taken && slot->memory.Size() >= size) {
      slot->taken = true;
      slot->used = size;
      return PooledBlock(this, slot.get());
    }
  }
  // The spare is too small: it goes before the new block comes, so that
  // the two are never held together.
  DropSpares(use);
  auto slot = std::make_unique<PooledBlock::Slot>(use, size);
  slot->taken = true;
  slot->used = size;
  if (size >= kTouchAheadFrom) slot->toucher.Start(slot->memory.Data(), slot->memory.Size());
  slots_.push_back(std::move(slot));
  return PooledBlock(this, slots_.back().get());
}

void PictureMemory::Returned(PooledBlock::Slot* slot) {
  slot->taken = false;
  // At most one spare of a kind: the larger stays, as it serves more.
  for (auto& other : slots_) {
    if (other.get() == slot || other->use != slot->use || other->taken) continue;
    Drop(other->memory.Size() < slot->memory.Size() ? other.get() : slot);
    return;
  }
}

void PictureMemory::Drop(PooledBlock::Slot* slot) {
  slots_.erase(std::find_if(slots_.begin(), slots_.end(), [slot](const auto& s) { return s.get() == slot; }));
}

void PictureMemory::DropSpares(MemoryUse use) {
  std::erase_if(slots_, [use](const auto& slot) { return slot->use == use && !slot->taken; });
}

void PictureMemory::TrimWhenIdle(NativeWindow window) {
  if (timerWindow_ && timerWindow_ != window) KillTimer(timerWindow_, reinterpret_cast<UINT_PTR>(this));
  // The pool's own address names the timer, so the timer finds its pool
  // without any state outside the window that owns both.
  if (SetTimer(window, reinterpret_cast<UINT_PTR>(this), kIdleMs, &PictureMemory::OnIdle)) timerWindow_ = window;
}

void __stdcall PictureMemory::OnIdle(NativeWindow window, unsigned, std::uintptr_t id, unsigned long) {
  KillTimer(window, id);
  auto* pool = reinterpret_cast<PictureMemory*>(id);
  pool->timerWindow_ = nullptr;
  pool->Trim();
}

void PictureMemory::Trim() {
  std::erase_if(slots_, [](const auto& slot) { return !slot->taken; });
  for (auto& slot : slots_) {
    slot->toucher.Finish();
    slot->memory.Shrink(slot->used);
  }
  copy_->Reset();
}

}  // namespace platform
