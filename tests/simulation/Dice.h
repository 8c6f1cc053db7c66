#pragma once

#include <Kiv/Integers.h>

#include <initializer_list>
#include <random>

namespace Testing {

/// Random choices that depend on the seed alone. Never roll twice in one argument list: compilers order those
/// differently.
class Dice {
 public:
  explicit Dice(Kiv::U64 seed) : engine_(seed) {}

  template <class Number = Kiv::U32>
  Number below(std::size_t bound) {
    return static_cast<Number>(engine_() % bound);
  }
  bool oneIn(std::size_t odds) { return below(odds) == 0; }
  template <class T>
  T of(std::initializer_list<T> choices) {
    return choices.begin()[below(choices.size())];
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace Testing
