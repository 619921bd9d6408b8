#pragma once
// DataListBox: the ordered list of 32-bit signed integers that windows use for
// index lists, selections, question orders and positions. Duplicates are
// allowed; indexes run 0 to Count() - 1.
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace pm {

// Raised for an index outside the list ("リストのインデックスが範囲を超えています (%d)").
class EListError : public std::out_of_range {
 public:
  explicit EListError(long long index);
};

class DataListBox {
 public:
  DataListBox() = default;

  // Appends the value; returns its index.
  int Add(std::int32_t value);
  std::int32_t Get(int index) const;
  void Put(int index, std::int32_t value);
  int Count() const { return static_cast<int>(values_.size()); }
  void Clear() { values_.clear(); }
  // Removes the entry; later entries move down by one.
  void Delete(int index);
  // First index holding the value, or -1.
  int IndexOf(std::int32_t value) const;
  // Takes the entry at curIndex out and inserts it at newIndex.
  void Move(int curIndex, int newIndex);
  // Ascending (signed) order.
  void Sort();
  // Ascending order with each run of equal values reduced to one entry.
  void SortUnique();
  // Removes every entry equal to the value.
  void RemoveValue(std::int32_t value);

  const std::vector<std::int32_t>& Values() const { return values_; }

 private:
  void Check(int index) const;
  std::vector<std::int32_t> values_;
};

}  // namespace pm
