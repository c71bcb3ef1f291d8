// The register of process-wide state. The program runs on one thread and keeps a few objects for
// the whole process: the engine's work areas and switches, the error state, the country, the
// clock and the century switches, the message-box handler, the print job, the halt action, the
// status dialogs' count, the edit fields' creation counter, the seams of the dialogs and the file
// chooser, the installed database session. Each of them is a ProcessWide<T>, which puts itself on
// one list when it is made; ResetProcessWide walks that list and gives every object the value a
// fresh process starts with, so a test never inherits another test's state and a new global
// cannot be left out of the reset: it is reset because it exists.
//
// Everything else the program keeps between calls is a member of an object its owner makes and
// hands on: the database session (database/session.h, made by app/ and by every test's reset),
// the main window, the windows. Caches whose contents never change a result (the upper-case map
// of the memo search, the reused line buffers) and constant tables are not registered.
//
// Objects are made on first use (they are function-local statics), so an object the process has
// not used yet is not on the list, and is fresh.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

namespace diduv {

// When an object is reset: those whose reset closes what they hold open (the tables, a printer,
// a status dialog) first, while the objects that closing uses (the error state and its reporter,
// the status dialogs' count) are still as they were; then the plain values.
enum class ResetPhase { kClosing, kValues };

// One object on the list.
class ProcessWideEntry {
 public:
  ProcessWideEntry(const char* name, ResetPhase phase);
  virtual ~ProcessWideEntry() = default;
  ProcessWideEntry(const ProcessWideEntry&) = delete;
  ProcessWideEntry& operator=(const ProcessWideEntry&) = delete;

  // What the object is, in words ("the message-box handler").
  const char* name() const { return name_; }
  ResetPhase phase() const { return phase_; }
  // Gives the object the value it has in a fresh process.
  virtual void Reset() = 0;
  // Whether it has that value now.
  virtual bool Fresh() const = 0;

 private:
  const char* name_;
  ResetPhase phase_;
};

// Every object made so far, in the order they were made.
const std::vector<ProcessWideEntry*>& ProcessWideEntries();

// Resets every object made so far: those of phase kClosing first, then the others, each phase
// in the order the objects were made.
void ResetProcessWide();

// A value of type T kept for the whole process. By default a fresh process has T() and
// Fresh() compares with it (a std::function or a pointer is fresh when empty); an object whose
// fresh state is more than a value (the engine's open tables) gives its own reset and check.
template <typename T>
class ProcessWide final : public ProcessWideEntry {
 public:
  using ResetFunction = void (*)(T& value);
  using FreshFunction = bool (*)(const T& value);

  explicit ProcessWide(const char* name, ResetPhase phase = ResetPhase::kValues,
                       ResetFunction reset = nullptr, FreshFunction fresh = nullptr)
      : ProcessWideEntry(name, phase), reset_(reset), fresh_(fresh) {}

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

  void Reset() override {
    if (reset_ != nullptr) {
      reset_(value_);
    } else {
      value_ = T();
    }
  }

  bool Fresh() const override {
    if (fresh_ != nullptr) return fresh_(value_);
    if constexpr (std::equality_comparable<T>) {
      return value_ == T();
    } else if constexpr (std::is_constructible_v<bool, const T&>) {
      return !value_;
    } else {
      return false;  // a type of neither kind gives its own check
    }
  }

 private:
  T value_{};
  ResetFunction reset_;
  FreshFunction fresh_;
};

}  // namespace diduv
