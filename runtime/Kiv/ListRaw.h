#pragma once

#include <Kiv/Integers.h>

#include <cstddef>
#include <memory>
#include <utility>

namespace Kiv {

template <class T>
class ListRaw;

/// The base that lets a T stand in one ListRaw<T>.
template <class T>
class ListLink {
  friend ListRaw<T>;
  T* next_ = nullptr;
};

/// An intrusive, singly linked list that holds no counts and never allocates.
template <class T>
class ListRaw {
 public:
  T* head() const { return head_; }
  T* tail() const { return tail_; }
  static T* next(T const& item) { return static_cast<ListLink<T> const&>(item).next_; }
  U32 size() const { return size_; }
  bool empty() const { return !head_; }
  /// Grows by one with every link and every unlink.
  U32 version() const { return version_; }

  void pushFront(T& item) {
    link(item) = std::exchange(head_, &item);
    if (!tail_) tail_ = &item;
    ++size_;
    ++version_;
  }

  void pushBack(T& item) {
    link(item) = nullptr;
    (tail_ ? link(*tail_) : head_) = &item;
    tail_ = &item;
    ++size_;
    ++version_;
  }

  /// Does nothing when the item is not in the list.
  void remove(T& item) {
    T* previous = nullptr;
    for (T* at = head_; at != &item; at = link(*at)) {
      if (!at) return;
      previous = at;
    }
    (previous ? link(*previous) : head_) = link(item);
    if (tail_ == &item) tail_ = previous;
    --size_;
    ++version_;
  }

 private:
  static T*& link(T& item) { return static_cast<ListLink<T>&>(item).next_; }

  T* head_ = nullptr;
  T* tail_ = nullptr;
  U32 size_ = 0;
  U32 version_ = 0;
};

/// Walks the counted objects that a list held when the walk began, whatever happens to the list meanwhile.
/// It holds a count on each until it has passed it, and skips one that everybody else has released by its turn.
template <class T>
class SnapshotIterator {
 public:
  explicit SnapshotIterator(ListRaw<T> const& list) {
    if (list.size() > onStack) [[unlikely]] {
      overflow_ = std::make_unique<T*[]>(list.size());
      at_ = overflow_.get();
    }
    T** end = at_;
    for (T* item = list.head(); item; item = list.next(*item)) {
      item->referenceInc();
      *end++ = item;
    }
    end_ = end;
  }
  SnapshotIterator(SnapshotIterator const&) = delete;
  SnapshotIterator& operator=(SnapshotIterator const&) = delete;
  ~SnapshotIterator() {
    while (at_ != end_) release();
  }

  explicit operator bool() const { return at_ != end_; }
  T& operator*() const { return **at_; }
  T* operator->() const { return *at_; }

  SnapshotIterator& operator++() {
    do {
      release();
    } while (at_ != end_ && (*at_)->hasSoleOwner());
    return *this;
  }

 private:
  static constexpr std::size_t onStack = 8;

  void release() { (*at_++)->referenceDec(); }

  T* items_[onStack];
  std::unique_ptr<T*[]> overflow_;
  T** at_ = items_;
  T** end_;
};

}  // namespace Kiv
